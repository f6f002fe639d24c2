#pragma once

#include "ui/MenuButton.h"
#include "zarn2D/events/BroadcastEvent.h"

#include <memory>

namespace zarn::ui {

// A button holding a horizontal slider for a value from 0 to 1: a knob dragged along a track, or
// stepped by tenths with Left and Right once Space has given it the keys (Space again gives them back).
class Slider : public MenuButton {
public:
    Slider();
    ~Slider() override;

    std::shared_ptr<platform::BitmapData> scrubber_sprite; // the knob's picture
    std::shared_ptr<platform::Bitmap> bar;                 // the track
    std::shared_ptr<platform::Sprite> scrubber;            // holds the knob; the part that is dragged

    void init();
    void _down();
    void _up();
    void _focus();
    void _blur();
    void respondKeys(BroadcastEvent& event);
    // Where the owner applies a value; the kit's slider does nothing with it.
    virtual void useValue(double value);
    void setPerc(double fraction);
    // The knob's position as a fraction of its travel.
    double value() const;
    void destroy() override;

private:
    double _travel() const;
    int _pressListener = 0;
    int _releaseListener = 0;
    std::weak_ptr<platform::Sprite> _releaseStage;
    bool _focused = false;
};

} // namespace zarn::ui

#pragma once

#include "puffet/base/PuffetMenuButton.h"

namespace puffet {

// A numbered level of the level grid: open, complete or locked. A locked button hides its number
// and takes no pointer input; after a release it keeps its over look.
class PuffetLevelButton : public PuffetMenuButton {
public:
    using PuffetMenuButton::PuffetMenuButton;

    std::shared_ptr<platform::BitmapData> bitmapObj_complete, bitmapObj_complete_over,
        bitmapObj_complete_down, bitmapObj_locked;

    bool complete() const { return _complete; }
    void setComplete(bool value);
    bool locked() const { return _locked; }
    void setLocked(bool value);

    void initButtonBackground(const std::string& colour = ButtonColour::BLUE) override;
    void over() override;
    void out() override;
    void down() override;
    void up() override;
    void destroy() override;

private:
    // The first matching look: locked, complete, otherwise open.
    void _look(const std::shared_ptr<platform::BitmapData>& completeImage,
               const std::shared_ptr<platform::BitmapData>& openImage);
    bool _complete = false;
    bool _locked = false;
};

} // namespace puffet

#pragma once

#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "platform/TaskScheduler.h"
#include "ui/ClipDocument.h"
#include "zarn2D/rendering/TextureMap.h"

#include <memory>

namespace platform {
class TaskGroup;
}

namespace zarn::ui {

// A scene clip on the display: one named child sprite per clip child, its picture centred on the
// child's origin, moved by the clip's keys one display frame (1/60 s) at a time once it plays.
class SceneClip : public platform::Sprite {
public:
    // The pictures are cut from the sheet now, so the sheet may be released afterwards; without a
    // sheet the children are empty until cutPictures().
    SceneClip(ClipDocument document, const platform::BitmapData* sheet, const rendering::TextureMap* atlas);
    ~SceneClip() override;

    // Cuts the children's pictures from the sheet, unless they are cut already: a clip that may never
    // show is made without a sheet and given its pictures only when it is about to show.
    void cutPictures(const platform::BitmapData& sheet, const rendering::TextureMap& atlas);
    bool hasPictures() const { return _cut; }

    // Plays on the per-frame event; the listener belongs to `group` when one is given.
    void play(platform::TaskGroup* group = nullptr);
    void stop();
    bool playing() const { return _frameListener != 0; }
    // Shows the clip as it stands at `seconds` (wrapping past the end into the loop).
    void gotoTime(double seconds);
    double time() const { return _time; }
    const ClipDocument& document() const { return _document; }

private:
    void _advance();
    ClipDocument _document;
    std::vector<std::shared_ptr<platform::Sprite>> _children;
    double _time = 0;
    uint64_t _frameListener = 0;
    bool _cut = false;
};

} // namespace zarn::ui

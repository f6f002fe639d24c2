#pragma once

#include "platform/Sprite.h"
#include "ui/SceneClip.h"

#include <array>
#include <memory>
#include <string>

namespace puffet::cutscenes {

// The pictures of the three cutscenes: eighteen named child clips drawn round the scene's origin, each
// shown, faded and started on its own. A child holds still until it is started. The clips come from
// one file of the build's data folder (clips/IntroScene.json: an object of clip documents by child name).
class IntroScene : public platform::Sprite {
public:
    static constexpr std::array<const char*, 18> CHILD_NAMES{
        "intro_1",        "intro_2",        "intro_3",        "intro_4", "intro_5",  "intro_6",
        "intro_7",        "intro_8",        "touchscreen",    "gamepad", "keyboard", "ending_1",
        "endingsecret_1", "endingsecret_2", "endingsecret_3", "next",    "prev",     "logo"};

    // Takes the main sheet as it is now (it must be decoded); a child the file lacks, or a file that is
    // missing or malformed, leaves an empty clip in its place and says so on stderr. A cutscene shows a
    // few of the children, so while the sheet is kept for the run each child's pictures are cut only
    // when it is about to show (cutPictures); where the sheet is released after the build, all now.
    IntroScene();

    // The child of that name (one of CHILD_NAMES); nullptr for any other name.
    std::shared_ptr<zarn::ui::SceneClip> child(const std::string& name) const;
    // Gives the child of that name its pictures before it shows, unless it has them.
    void cutPictures(const std::string& name) const;

    static std::string filePath();

private:
    std::array<std::shared_ptr<zarn::ui::SceneClip>, CHILD_NAMES.size()> _children;
    // The kept sheet and atlas the pictures are still to be cut from.
    std::shared_ptr<const platform::BitmapData> _sheet;
    std::shared_ptr<const zarn::rendering::TextureMap> _atlas;
};

} // namespace puffet::cutscenes

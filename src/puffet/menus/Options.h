#pragma once

#include "media/SaveFile.h"
#include "platform/Timers.h"
#include "puffet/SettingsKeys.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "ui/MenuButtonContainer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace puffet::menus {

// The settings screen: music and effect volumes, screen shake, turn speed, and the display mode (on
// desktops) or the turn control (on tilting devices). Every choice takes effect at once and is stored.
class Options : public PuffetMenu {
public:
    using Value = zarn::media::SaveFile::Value;

    // One setting's row: its label and buttons in one container; each button stands for a value.
    struct Row {
        std::shared_ptr<zarn::ui::MenuButtonContainer> container =
            std::make_shared<zarn::ui::MenuButtonContainer>();
        std::vector<std::shared_ptr<PuffetMenuButton>> buttons;
        std::vector<Value> values;
        int dy = 0;
        // Applies a button's value through the screen's setter.
        std::function<void(const Value&)> choose;
    };

    Options();

    double musicVol = SettingsKeys::DEFAULT_VOLUME;
    double sfxVol = SettingsKeys::DEFAULT_VOLUME;
    std::string screenShakeVal, turnSpeedVal, displayModeVal, controlModeVal;
    platform::TimerId updateInt = 0;

    std::shared_ptr<zarn::ui::MenuButtonContainer> backContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> extrasContainer =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    Row music, sound, screenShake, turnSpeed, displayMode, controlMode;

    // Each applies the value, stores it and marks its button; a volume that is no number is taken as
    // the default, an empty choice as its key's default.
    void setMusicVol(double v);
    void setSfxVol(double v);
    void setScreenShakeVal(const std::string& value);
    void setTurnSpeedVal(const std::string& value);
    void setDisplayModeVal(const std::string& value);
    void setControlModeVal(const std::string& value);

    void initBG() override;
    void update() override;
    void _click(platform::MouseEvent& event) override;

private:
    struct Choice {
        const char* icon;
        Value value;
        int x;
    };
    void _buildRow(Row& row, const char* label, const char* funcRef, const std::vector<Choice>& choices,
                   int dy, bool volumes);
    // Stores a choice under its key, empty taken as the default, and gives what was stored.
    static std::string _storeChoice(const char* key, const std::string& value, const char* fallback);
    // Marks the button whose value equals `value`, none when no button does.
    static void _select(Row& row, const Value& value);
    std::vector<Row*> _shownRows();
    // The device tilts: the control row shows in place of the display row (fixed when built).
    bool _tilting = false;
};

} // namespace puffet::menus

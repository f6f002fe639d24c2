#pragma once

#include "platform/Point.h"
#include "platform/Timers.h"
#include "puffet/base/PuffetLevelButton.h"
#include "puffet/base/PuffetMenu.h"
#include "puffet/base/PuffetMenuButton.h"
#include "ui/MenuButtonContainer.h"

#include <memory>
#include <vector>

namespace zarn {
class LevelPack;
}

namespace puffet::menus {

// World and level select: one button per world on the blue half, the twenty numbered levels of the
// shown world on the purple half (complete, open or locked by the save store's progress), and back.
class WorldAndLevel : public PuffetMenu {
public:
    static constexpr int MAX_WORLDS = 5;
    static constexpr int LEVELS_SHOWN = 20;

    WorldAndLevel();

    int currentGame = 0; // index into Config::games of the pack shown
    int currentWorld = 0;
    platform::TimerId updateInt = 0;
    platform::Point levelGridRest, worldColumnRest;

    std::shared_ptr<PuffetMenuButton> back = std::make_shared<PuffetMenuButton>("back");
    std::shared_ptr<PuffetMenuButton> prev = std::make_shared<PuffetMenuButton>("prev_arrow");
    std::shared_ptr<PuffetMenuButton> next = std::make_shared<PuffetMenuButton>("next_arrow");
    std::vector<std::shared_ptr<PuffetMenuButton>> worldButtons;
    std::vector<std::shared_ptr<PuffetLevelButton>> levelButtons;
    std::shared_ptr<zarn::ui::MenuButtonContainer> backGroup =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> worldColumn =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> levelGrid =
        std::make_shared<zarn::ui::MenuButtonContainer>();
    std::shared_ptr<zarn::ui::MenuButtonContainer> pager = std::make_shared<zarn::ui::MenuButtonContainer>();

    void initBG() override;
    void update() override;
    void refreshButtons();
    void showWorld(int world);
    void _click(platform::MouseEvent& event) override;
    std::shared_ptr<zarn::ui::MenuButton> getNearestButton() override;

    // The pack shown; none when the configuration lists no pack.
    const zarn::LevelPack* pack() const;

private:
    int _worldCount() const;
    int _levelCount(int world) const;
    void _stopLayout();
    void _changePack(int step);
    void _slideGrid(double toY, std::function<void()> then);
    void _startLevel(int level);
    // The shown world's button takes the chosen look, the others their normal one.
    void _selectWorldButton(int world);
    // Set once a level is chosen: later clicks (a double click, a click during the slide) do nothing.
    bool _levelChosen = false;
};

} // namespace puffet::menus

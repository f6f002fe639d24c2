#include "puffet/menus/WorldAndLevel.h"

#include "platform/Runtime.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "zarn2D/LevelPack.h"
#include "zarn2D/ZarnCore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace puffet::menus {

namespace {

constexpr int64_t LAYOUT_MS = 100;
constexpr double SLIDE_SECONDS = 0.6;
constexpr double WORLD_SPACING = 80, COLUMN_SPACING = 80, ROW_SPACING = 96;
constexpr int WORLD_BUTTON_WIDTH = 384, WORLD_BUTTON_HEIGHT = 64;
constexpr int GRID_COLUMNS = 4;
constexpr double PAGER_SPACING = 320;
constexpr int MARGIN = 32; // back button from the visible corner, pager below the world column

platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

// "THE FOREST" -> "the_forest": lower case, the first blank an underscore.
std::string worldIconKey(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (auto blank = name.find(' '); blank != std::string::npos) name[blank] = '_';
    return name;
}

// The index after `prefix` in an action name ("level7" -> 7), or -1.
int indexAfter(const std::string& action, const std::string& prefix) {
    if (action.size() <= prefix.size() || action.compare(0, prefix.size(), prefix) != 0) return -1;
    int index = -1;
    const char* first = action.data() + prefix.size();
    const char* last = action.data() + action.size();
    auto [end, error] = std::from_chars(first, last, index);
    return error == std::errc() && end == last ? index : -1;
}

} // namespace

WorldAndLevel::WorldAndLevel() {
    if (core) core->setReturnToScreen("");
    currentWorld = core ? core->currentWorld() : 0;
    PuffetKeyController::reset();
    PuffetKeyController::recalibrate();
    if (currentWorld < 0 || currentWorld >= _worldCount()) currentWorld = 0;
    if (core) {
        core->setCurrentGame(pack());
        core->setCurrentWorld(currentWorld);
        core->setCurrentLevel(0);
    }

    initAndAddTo(*back, ButtonColour::PURPLE, *backGroup, "back");
    initAndAddTo(*prev, ButtonColour::PURPLE, *pager, "prev");
    initAndAddTo(*next, ButtonColour::PURPLE, *pager, "next");
    next->x = PAGER_SPACING;
    bgMode = BackgroundMode::RIGHT;

    if (const zarn::LevelPack* shown = pack()) {
        const auto& worlds = shown->worlds();
        for (size_t i = 0; i < worlds.size(); ++i) {
            auto button =
                std::make_shared<PuffetMenuButton>(worldIconKey(worlds[i].name), 0, i * WORLD_SPACING, true,
                                                   WORLD_BUTTON_WIDTH, WORLD_BUTTON_HEIGHT);
            initAndAddTo(*button, ButtonColour::PURPLE, *worldColumn, "world" + std::to_string(i));
            worldButtons.push_back(button);
        }
    }
    for (int i = 0; i < LEVELS_SHOWN; ++i) {
        auto button = std::make_shared<PuffetLevelButton>(
            std::to_string(i + 1), (i % GRID_COLUMNS) * COLUMN_SPACING, (i / GRID_COLUMNS) * ROW_SPACING);
        initAndAddTo(*button, ButtonColour::BLUE, *levelGrid, "level" + std::to_string(i));
        levelButtons.push_back(button);
    }
    addChild(backGroup);
    addChild(worldColumn);
    addChild(levelGrid);
    if (Config::games.size() > 1) addChild(pager);

    updateInt = runtime().timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
    update();
    refreshButtons();
    _selectWorldButton(currentWorld);
}

const zarn::LevelPack* WorldAndLevel::pack() const {
    if (currentGame < 0 || size_t(currentGame) >= Config::games.size()) return nullptr;
    return Config::games[size_t(currentGame)];
}

int WorldAndLevel::_worldCount() const {
    const zarn::LevelPack* shown = pack();
    return shown ? int(shown->worlds().size()) : 0;
}

int WorldAndLevel::_levelCount(int world) const {
    if (world < 0 || world >= _worldCount()) return 0;
    return int(pack()->worlds()[size_t(world)].levels.size());
}

void WorldAndLevel::initBG() {
    PuffetMenu::initBG();
    update();
}

void WorldAndLevel::update() {
    if (!_onStage()) return;
    initDimensions();
    const platform::Rectangle r = *screenRect;
    // The panel's edge is the stage's middle; each group is centred in its visible half.
    const double middle = stageWidth() / 2, visibleCentre = r.x + r.width / 2;
    const double leftCentre = (r.x + middle) / 2, rightCentre = (middle + r.right()) / 2;
    align(*backGroup, "L", "T", MARGIN, MARGIN);
    align(*worldColumn, "C_ABS", "C", int(leftCentre - worldColumn->width() / 2 - visibleCentre));
    align(*levelGrid, "C_ABS", "C", int(rightCentre - levelGrid->width() / 2 - visibleCentre));
    if (pager->parent) {
        pager->x = worldColumn->x + (worldColumn->width() - pager->width()) / 2;
        pager->y = worldColumn->y + worldColumn->height() + MARGIN;
    }
    levelGridRest = {levelGrid->x, levelGrid->y};
    worldColumnRest = {worldColumn->x, worldColumn->y};
}

void WorldAndLevel::refreshButtons() {
    for (auto& button : worldButtons)
        button->visible = false;
    const zarn::LevelPack* shown = pack();
    const std::string packKey = shown ? zarn::ZarnCore::refToString(shown->className()) : "";
    auto complete = [&](int world, int level) { return SaveKeyScheme::isComplete(packKey, world, level); };

    const int worlds = std::min({_worldCount(), MAX_WORLDS, int(worldButtons.size())});
    for (int i = 0; i < worlds; ++i)
        worldButtons[size_t(i)]->visible = i == 0 || complete(i - 1, LEVELS_SHOWN - 1);

    for (auto& button : levelButtons)
        button->visible = false;
    const int levels = std::min(_levelCount(currentWorld), LEVELS_SHOWN);
    // Complete levels, and the ones that completions among the second to fourth open as skips.
    const std::vector<bool> opened = SaveKeyScheme::skipWalk(packKey, currentWorld, levels);
    for (int i = 0; i < levels; ++i) {
        PuffetLevelButton& button = *levelButtons[size_t(i)];
        const bool done = complete(currentWorld, i);
        const bool open = done || i == 0 || complete(currentWorld, i - 1) ||
                          (size_t(i) < opened.size() && opened[size_t(i)]);
        button.visible = true;
        button.setLocked(!open);
        button.setComplete(done);
    }
}

void WorldAndLevel::_stopLayout() {
    runtime().timers.clear(updateInt);
}

void WorldAndLevel::_slideGrid(double toY, std::function<void()> then) {
    auto self = std::static_pointer_cast<WorldAndLevel>(shared_from_this());
    runtime().tweens.to(
        platform::TweenTarget(levelGrid.get(), self), SLIDE_SECONDS,
        {platform::TweenProperty::number("y", levelGrid->y, toY)},
        {.onComplete = std::move(then), .overwrite = platform::Overwrite::All, .group = &tasks});
}

void WorldAndLevel::showWorld(int world) {
    _stopLayout();
    if (world != currentWorld && world >= 0 && world < _worldCount()) {
        const double H = stageHeight();
        const double away = world < currentWorld ? H : -H; // a lower world leaves downwards
        levelGrid->y = levelGridRest.y;
        std::weak_ptr<WorldAndLevel> weak = std::static_pointer_cast<WorldAndLevel>(shared_from_this());
        _slideGrid(levelGridRest.y + away, [weak, world, away] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->levelGrid->y = screen->levelGridRest.y - away;
            screen->currentWorld = world;
            if (core) core->setCurrentWorld(world);
            screen->refreshButtons();
            screen->_slideGrid(screen->levelGridRest.y, nullptr);
        });
    }
    _selectWorldButton(world);
}

void WorldAndLevel::_selectWorldButton(int world) {
    const int worlds = std::min({_worldCount(), MAX_WORLDS, int(worldButtons.size())});
    for (int i = 0; i < worlds; ++i) {
        PuffetMenuButton& button = *worldButtons[size_t(i)];
        button.isActive = i == world;
        if (button.isActive)
            button.over();
        else
            button.out();
    }
}

void WorldAndLevel::_click(platform::MouseEvent& event) {
    _stopLayout();
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button || _levelChosen) return;
    const std::string& action = button->funcRef;
    if (int world = indexAfter(action, "world"); world >= 0) {
        if (world < std::min(_worldCount(), MAX_WORLDS) && button->visible) showWorld(world);
    } else if (action == "back") {
        animDir = SlideDirection::LEFT;
        if (core) core->showMenu("start");
    } else if (int level = indexAfter(action, "level"); level >= 0) {
        auto* levelButton = dynamic_cast<PuffetLevelButton*>(button);
        if (level < std::min(_levelCount(currentWorld), LEVELS_SHOWN) && levelButton &&
            !levelButton->locked())
            _startLevel(level);
    } else if (action == "next") {
        _changePack(1);
    } else if (action == "prev") {
        _changePack(-1);
    }
}

void WorldAndLevel::_startLevel(int level) {
    _levelChosen = true;
    if (level == 0 && currentWorld == 0) {
        if (core) core->showMenu("intro");
        return;
    }
    if (core) {
        core->setCurrentWorld(currentWorld);
        core->setCurrentLevel(level);
        core->log_beginGame();
        core->prepareLevel(pack(), currentWorld, level); // while the screen slides away
    }
    auto self = std::static_pointer_cast<WorldAndLevel>(shared_from_this());
    std::weak_ptr<WorldAndLevel> weak = self;
    const int world = currentWorld;
    runtime().tweens.to(self, SLIDE_SECONDS, {platform::TweenProperty::number("x", x, bg->width())},
                        {.onComplete =
                             [weak, world, level] {
                                 auto screen = weak.lock();
                                 if (!screen) return;
                                 const zarn::LevelPack* shown = screen->pack();
                                 screen->clear();
                                 if (core) core->loadLevel(shown, world, level);
                             },
                         .group = &tasks});
}

void WorldAndLevel::_changePack(int step) {
    const int packs = int(Config::games.size());
    if (packs < 2) return;
    currentGame = ((currentGame + step) % packs + packs) % packs;
    if (core) core->setCurrentGame(pack());
    _stopLayout();
    currentWorld = 0;
    if (core) core->setCurrentWorld(0);
    showWorld(0);
    refreshButtons();
    auto self = std::static_pointer_cast<WorldAndLevel>(shared_from_this());
    std::weak_ptr<WorldAndLevel> weak = self;
    const double width = worldColumn->width();
    runtime().tweens.to(platform::TweenTarget(worldColumn.get(), self), SLIDE_SECONDS,
                        {platform::TweenProperty::number("x", worldColumn->x, -(width + 64))},
                        {.onComplete =
                             [weak, width] {
                                 auto screen = weak.lock();
                                 if (!screen) return;
                                 screen->worldColumn->x = -width;
                                 runtime().tweens.to(
                                     platform::TweenTarget(screen->worldColumn.get(), screen), SLIDE_SECONDS,
                                     {platform::TweenProperty::number("x", screen->worldColumn->x,
                                                                      screen->worldColumnRest.x)},
                                     {.group = &screen->tasks});
                             },
                         .group = &tasks});
}

std::shared_ptr<zarn::ui::MenuButton> WorldAndLevel::getNearestButton() {
    std::vector<std::shared_ptr<zarn::ui::MenuButton>> candidates;
    for (const auto& child : children()) {
        auto container = std::dynamic_pointer_cast<zarn::ui::MenuButtonContainer>(child);
        if (!container) continue;
        for (const auto& inner : container->children()) {
            auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(inner);
            if (!button || !button->visible) continue;
            // Locked levels are never chosen, and neither are the levels a world does not show.
            if (auto level = std::dynamic_pointer_cast<PuffetLevelButton>(button); level && level->locked())
                continue;
            candidates.push_back(button);
        }
    }
    return _nearestOf(candidates);
}

} // namespace puffet::menus

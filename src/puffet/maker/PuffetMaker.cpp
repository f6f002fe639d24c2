/*
 * Builds the level editor screen and turns clicks and keys into changes of the level. Buttons
 * carry an action string that one click handler sorts out, while keys go to the menu or the grid
 * depending on the key focus. Handlers mostly change state only: a repeating update reads the
 * grid, the name and the completed flag, then sets layout, status rows and button states. Saving,
 * publishing and test play take the level's text from MapWriter, so they work on the same map.
 */
#include "puffet/maker/PuffetMaker.h"

#include "mapwriter/MapWriter.h"
#include "platform/Keyboard.h"
#include "platform/Runtime.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetMenuSmallButton.h"
#include "puffet/base/PuffetMenuTinyButton.h"
#include "puffet/base/SheetImage.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "puffet/maker/EditorPalette.h"
#include "puffet/maker/LocalLevelFile.h"
#include "puffet/maker/PuffetColorData.h"
#include "puffet/sharing/LevelSharingProtocol.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace puffet::maker {

namespace {

using platform::Keyboard;
using zarn::mapwriter::MapWriter;

constexpr int64_t UPDATE_MS = 100;
constexpr int CELLS = 32, CELL_PIXELS = 32;
// 32 cells of 32 px are 1024 px; scaled by 0.625 the grid takes 640 px, or 20 px a cell, and ends
// at 128 in the layout, left of the divider at 160.
constexpr double GRID_SCALE = 0.625;
// The keyboard cursor stays on the grid's cells.
constexpr int LAST_CURSOR_CELL = CELLS - 1;
// Compared as whole strings with the type a grid rectangle holds, so a renamed class has to be
// changed here too.
constexpr const char* PLAYER = "puffet.players.Player";
constexpr const char* EXIT = "puffet.puzzles.Exit";

// Offsets from the middle of the layout; the layout's own extent, which is scaled to fit.
struct Offset {
    double x, y;
};
constexpr Offset GRID_AT{-512, -368}, NAME_AT{-512, -404}, CONTROLS_AT{-512, 288}, TABS_AT{192, -288},
    FILE_AT{192, -228}, PALETTES_AT{192, -208}, ITEMS_AT{272, -208}, QUIT_AT{400, -368};
constexpr double LAYOUT_LEFT = -520, LAYOUT_RIGHT = 584, LAYOUT_TOP = -412, LAYOUT_BOTTOM = 392;
// The background's divider lies here in the layout (between the grid and the panels).
constexpr double DIVIDER_AT = 160;

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

} // namespace

PuffetMaker::PuffetMaker() {
    if (PuffetCore::instance) PuffetCore::instance->setReturnToScreen("editor");
    animDir = SlideDirection::RIGHT;
    // These are static fields, so the sizes hold for everything that uses MapWriter, not just for
    // this screen.
    MapWriter::_tilesWide = MapWriter::_tilesHigh = CELLS;
    MapWriter::_tileWidth = MapWriter::_tileHeight = CELL_PIXELS;
    MapWriter::_scale = GRID_SCALE;
    mapStage = std::make_shared<PuffetMakerMapStage>();
    addChild(mapStage);
    // Has to precede the palette loop below, whose item records carry the colours to be
    // registered.
    PuffetColorData::install();

    fileMenuButton = _button("saveload", ButtonColour::PURPLE, *tabs, "file", 0, 0);
    editMenuButton = _button("edit", ButtonColour::PURPLE, *tabs, "edit", 208, 0);
    newButton = _button("new", ButtonColour::PURPLE, *saveLoadButtons, "new", 0, 0);
    loadButton = _button("load", ButtonColour::PURPLE, *saveLoadButtons, "load", 208, 0);
    saveButton = _button("save", ButtonColour::PURPLE, *saveLoadButtons, "save", 0, 400, 384, 0);
    publishButton =
        _button("publish_puzzle", ButtonColour::PURPLE, *saveLoadButtons, "publish", 0, 532, 384, 0);
    _buildStatusRows();
    tf_message->setWidth(384);
    tf_message->y = 466;
    saveLoadButtons->addChild(tf_message);

    for (int page = 1; page <= EditorPalette::PAGES; ++page) {
        auto button =
            std::make_shared<PuffetMenuSmallButton>(EditorPalette::pageIcon(page), 0, 64.0 * (page - 1));
        // The page number is the last character of the action, where _click reads it back.
        initAndAddTo(*button, ButtonColour::PURPLE, *palettes, "setPalette" + std::to_string(page));
        paletteButtons[size_t(page - 1)] = button;
    }
    for (const PaletteItem& item : EditorPalette::items()) {
        auto button =
            std::make_shared<PuffetMenuSmallButton>(item.spriteKey(), 64.0 * item.column, 64.0 * item.row);
        initAndAddTo(*button, ButtonColour::PURPLE, *itemButtons, "setItemSelection");
        // setItemSelection reads data2 as a string and data3 as a double; another type in either
        // would make its std::get throw.
        button->setFuncData({{"label", item.label()},
                             {"data", 0.0},
                             {"data2", item.typeName},
                             {"data3", double(item.colour())}});
        // Buttons are stored in the palette's order because setItemPage uses one index for both
        // lists.
        items.push_back(button);
    }

    // The shift buttons' cross: picture, action, place.
    const std::tuple<const char*, const char*, Offset> arrows[] = {
        {"puffetmaker_up", "moveUp", {32, 0}},
        {"puffetmaker_left", "moveLeft", {0, 32}},
        {"puffetmaker_right", "moveRight", {64, 32}},
        {"puffetmaker_down", "moveDown", {32, 64}}};
    for (const auto& [icon, action, at] : arrows) {
        auto button = std::make_shared<PuffetMenuTinyButton>(icon, at.x, at.y);
        initAndAddTo(*button, ButtonColour::BLUE, *controls, action);
    }
    controlRenderButton = _button("play_puzzle", ButtonColour::BLUE, *controls, "render", 320, 16, 320, 0);
    quitButton = _button("quit", ButtonColour::PURPLE, *quit, "quit", 0, 0);

    tf_currentFileName->setWidth(640);
    for (auto& container : {tabs, saveLoadButtons, palettes, itemButtons, controls, quit})
        addChild(container);
    addChild(tf_currentFileName);

    // These calls use the tab, palette and item buttons, so they come after all of them are built.
    // Setting the page also selects the wall, which gives the editor a first object to paint with.
    setTab("file");
    setItemPage(1);
    _showName();
    updateInt = platform::Runtime::current()->timers.setInterval(
        UPDATE_MS, [this] { update(); }, &tasks);
    // The map is kept in a static of MapWriter and so outlives this screen; a new editor draws it
    // again if it holds objects.
    if (!MapWriter::stageXML.objects.empty()) grid().drawFromXML(MapWriter::stageXML);
}

std::shared_ptr<PuffetMenuButton> PuffetMaker::_button(const std::string& icon, const std::string& colour,
                                                       Container& in, const std::string& funcRef, double x,
                                                       double y, int width, int height) {
    auto button = std::make_shared<PuffetMenuButton>(icon, x, y, true, width, height);
    initAndAddTo(*button, colour, in, funcRef);
    return button;
}

// The order of the labels must match that of the conditions in update. Rows lie 64 px apart, at
// 128, 192, 256 and 320.
void PuffetMaker::_buildStatusRows() {
    const char* labels[] = {"has_a_kiwi", "has_an_exit", "saved_locally", "completed"};
    for (size_t row = 0; row < statusRows.size(); ++row) {
        const double y = 128 + 64.0 * double(row);
        statusRows[row] = {sheetPicture("tick"), sheetPicture(labels[row])};
        statusRows[row].tick->y = y;
        statusRows[row].label->x = 64;
        statusRows[row].label->y = y + 8;
        saveLoadButtons->addChild(statusRows[row].tick);
        saveLoadButtons->addChild(statusRows[row].label);
    }
}

void PuffetMaker::setKeyFocus(const std::string& focus) {
    _keyFocus = focus;
    // Any focus but "menu" captures the cursor, not just "grid".
    dpadCursorIsCaptured = focus != "menu";
}

void PuffetMaker::initBG() {
    PuffetMenu::initBG();
    // Lays the screen out at once, without waiting for the first timer tick.
    update();
}

void PuffetMaker::addBG() {
    bgMode = BackgroundMode::E;
    PuffetMenu::addBG();
}

// Recomputes everything from the current state on each tick, so code that changes the level
// needn't refresh the panel itself. Does nothing while the screen has no parent.
void PuffetMaker::update() {
    if (!parent) return;
    initDimensions();
    const platform::Rectangle area =
        screenRect.value_or(platform::Rectangle{0, 0, stageWidth(), stageHeight()});
    // The smaller ratio wins and the layout is never enlarged. The layout is 1104 by 804, so an
    // area of 1024 by 768 gives 0.928 and 0.955, and the scale is 0.928.
    _layoutScale = std::min(
        {1.0, area.width / (LAYOUT_RIGHT - LAYOUT_LEFT), area.height / (LAYOUT_BOTTOM - LAYOUT_TOP)});
    const double s = _layoutScale;
    // The layout's divider stays on the background's, which lies 160 px right of the middle.
    const double originX = std::round(stageWidth() / 2) + DIVIDER_AT - DIVIDER_AT * s;
    // The layout's middle is at -10, not 0. In an area 900 high from 0, at scale 1, the origin is
    // 460 and the layout spans 48 to 852, with equal margins.
    const double originY = area.y + area.height / 2 - (LAYOUT_TOP + LAYOUT_BOTTOM) / 2 * s;
    const std::pair<platform::DisplayObject*, Offset> placed[] = {
        {mapStage.get(), GRID_AT},        {tf_currentFileName.get(), NAME_AT},
        {controls.get(), CONTROLS_AT},    {tabs.get(), TABS_AT},
        {saveLoadButtons.get(), FILE_AT}, {palettes.get(), PALETTES_AT},
        {itemButtons.get(), ITEMS_AT},    {quit.get(), QUIT_AT}};
    for (const auto& [object, at] : placed) {
        object->scaleX = object->scaleY = s;
        object->x = std::round(originX + at.x * s);
        object->y = std::round(originY + at.y * s);
    }
    // Same order as the status rows. The "saved" row goes by whether the level has a name.
    const bool holds[] = {levelHasPuffet(), levelHasExit(), !currentLevelName.empty(), levelHasBeenCompleted};
    for (size_t row = 0; row < statusRows.size(); ++row) {
        statusRows[row].label->alpha = holds[row] ? 1 : 0.5;
        statusRows[row].tick->alpha = holds[row] ? 1 : 0;
    }
    _enable(*controlRenderButton, levelIsPlayable());
    _enable(*publishButton, levelIsPublishable());
    // Fills an empty message only, so a report of a failed save stays readable until something
    // clears it.
    if (!sharing::LevelSharingProtocol::online() && tf_message->text.empty())
        tf_message->text = "OFFLINE: PUBLISHING IS OFF";
}

void PuffetMaker::_enable(PuffetMenuButton& button, bool enabled) {
    // Takes the hover look off before the mouse is switched off. The test limits this to the
    // moment of change, since update calls here on every tick.
    if (!enabled && button.mouseEnabled) button.out();
    button.alpha = enabled ? 1 : 0.5;
    button.mouseEnabled = enabled;
}

bool PuffetMaker::_hasType(const std::string& type) const {
    const auto all = grid().rects();
    return std::any_of(all.begin(), all.end(), [&](const auto& rect) { return rect->c == type; });
}

bool PuffetMaker::levelHasPuffet() const {
    return _hasType(PLAYER);
}
bool PuffetMaker::levelHasExit() const {
    return _hasType(EXIT);
}
bool PuffetMaker::levelIsPlayable() const {
    return levelHasPuffet() && levelHasExit();
}
// Completion is part of the test because upload_tmx reports the level as completed without looking
// at the flag.
bool PuffetMaker::levelIsPublishable() const {
    return sharing::LevelSharingProtocol::online() && levelIsPlayable() && levelHasBeenCompleted &&
           !currentLevelName.empty();
}

// Any name but "file" shows the edit panel. isActive is set before out() is called, an order that
// the page and item selection keep as well.
void PuffetMaker::setTab(const std::string& panel) {
    const bool file = panel == "file";
    saveLoadButtons->visible = file;
    palettes->visible = itemButtons->visible = !file;
    fileMenuButton->isActive = file;
    editMenuButton->isActive = !file;
    fileMenuButton->out();
    editMenuButton->out();
}

void PuffetMaker::setItemPage(int page) {
    _page = std::clamp(page, 1, EditorPalette::PAGES);
    const auto& palette = EditorPalette::items();
    // Items of page 0 stay visible on every page.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->visible = palette[i].page == 0 || palette[i].page == _page;
    for (size_t i = 0; i < paletteButtons.size(); ++i) {
        paletteButtons[i]->isActive = int(i) + 1 == _page;
        paletteButtons[i]->out();
    }
    // Each page change goes back to the wall, so an item chosen on the previous page doesn't stay
    // selected.
    for (size_t i = 0; i < items.size(); ++i)
        if (palette[i].typeName == EditorPalette::wall().typeName) setItemSelection(*items[i]);
}

// The item is matched by address, so it must be one of the palette's own buttons for its highlight
// to show. The colour survives its trip through a double, which holds every 32-bit value exactly.
void PuffetMaker::setItemSelection(const PuffetMenuButton& item) {
    const auto& data = item.funcData();
    currentObjectRef = std::get<std::string>(data.at("data2"));
    currentObjectColor = uint32_t(std::get<double>(data.at("data3")));
    for (const auto& button : items) {
        button->isActive = button.get() == &item;
        button->out();
    }
}

void PuffetMaker::_click(platform::MouseEvent& event) {
    PuffetCore* core = PuffetCore::instance;
    // An open overlay blocks the editor's buttons, and respondKeys does the same for its keys.
    if (core && core->overlay) return;
    auto* button = dynamic_cast<PuffetMenuButton*>(event.target);
    if (!button) return;
    const std::string action = button->funcRef;
    if (action == "file" || action == "edit") {
        setTab(action);
    } else if (action == "new") {
        grid().delAll();
        levelHasBeenCompleted = false;
        // With the name gone, the next save asks for the save overlay and doesn't write over the
        // former level's file.
        currentLevelName.clear();
        tf_message->text.clear();
        _showName();
    } else if (action == "load") {
        if (core) core->showOverlay("load");
    } else if (action == "save") {
        if (currentLevelName.empty()) {
            if (core) core->showOverlay("save");
        } else {
            save_tmx();
        }
    } else if (action == "publish") {
        // Tested again here because the button's state comes from the last tick and may be up to
        // about 100 ms old; "render" does likewise.
        if (levelIsPublishable()) upload_tmx();
    } else if (action.starts_with("setPalette")) {
        // Reads a single digit: "setPalette3" gives '3' - '0' = 3. Ten or more pages would need
        // another way to pass the number.
        setItemPage(action.back() - '0');
    } else if (action == "setItemSelection") {
        setItemSelection(*button);
    } else if (action == "render") {
        if (levelIsPlayable()) render();
    } else if (action == "moveUp" || action == "moveDown" || action == "moveLeft" || action == "moveRight") {
        if (action == "moveUp") grid().moveUp();
        if (action == "moveDown") grid().moveDown();
        if (action == "moveLeft") grid().moveLeft();
        if (action == "moveRight") grid().moveRight();
        // A shifted map is no longer the one that was completed, so it has to be completed again
        // before publishing.
        levelHasBeenCompleted = false;
    } else if (action == "quit") {
        // The constructor chose RIGHT for the way in; the direction is turned round before the
        // browser is shown.
        animDir = SlideDirection::LEFT;
        levelHasBeenCompleted = false;
        if (core) core->showMenu("browser");
    }
}

// Plays the unsaved map as it stands in the editor. Game, world and level are set before the level
// is shown from its text.
void PuffetMaker::render() {
    PuffetCore* core = PuffetCore::instance;
    if (!core) return;
    core->setCurrentGame(&levelpacks::QuendleFinal_PuffetMaker::pack());
    core->setCurrentWorld(0);
    core->setCurrentLevel(0);
    core->showLevelFromXML(MapWriter::stageTMX(), "loadedlevel", "tmx");
}

void PuffetMaker::respondKeys(zarn::BroadcastEvent& event) {
    PuffetCore* core = PuffetCore::instance;
    if (core && core->overlay) return;
    PuffetKeyController::recalibrate();
    PuffetKeyController::reset();
    const int key = event.keyCode;
    const bool toggle = key == Keyboard::TAB || key == 'W';
    if (_keyFocus == "menu") {
        // Returns after the switch, so the same key press isn't also handled as a menu key.
        if (toggle) {
            _out();
            setKeyFocus("grid");
            return;
        }
        PuffetMenu::respondKeys(event);
        return;
    }
    switch (key) {
    case Keyboard::UP:
        moveGridCursor({0, -1});
        break;
    case Keyboard::DOWN:
        moveGridCursor({0, 1});
        break;
    case Keyboard::LEFT:
        moveGridCursor({-1, 0});
        break;
    case Keyboard::RIGHT:
        moveGridCursor({1, 0});
        break;
    case Keyboard::SPACE:
        clickAtGridCursor();
        break;
    case Keyboard::DELETE:
    case 'D':
        doubleClickAtGridCursor();
        break;
    default:
        if (toggle) {
            _out();
            setKeyFocus("menu");
        }
    }
}

// Starts from the grid's own cursor cell, not from virtualGridPoint, which is only overwritten
// here. At cell 31 a step right is clamped to 31, so the cursor stays where it is.
void PuffetMaker::moveGridCursor(platform::Point delta) {
    PuffetMakerMapGrid& g = grid();
    const platform::Point cell = g.cursorCell();
    virtualGridPoint = {std::clamp(cell.x + delta.x, 0.0, double(LAST_CURSOR_CELL)),
                        std::clamp(cell.y + delta.y, 0.0, double(LAST_CURSOR_CELL))};
    g.placeCursorAt({virtualGridPoint.x * g._tileWidthScaled, virtualGridPoint.y * g._tileHeightScaled});
    // While a rectangle is open, its outline follows the cursor.
    if (mouseIsDown) g.drawBoundsByVirtualCursor();
}

// The first call stores the start corner and opens a rectangle, the second writes it. The corners
// reach the grid through its fields dp and up, so both must be set before writeRect.
void PuffetMaker::clickAtGridCursor() {
    PuffetMakerMapGrid& g = grid();
    const platform::Point cell = g.cursorCell();
    if (!mouseIsDown) {
        g.dp = {cell.x * g._tileWidthScaled, cell.y * g._tileHeightScaled};
        mouseIsDown = true;
        g.drawBoundsByVirtualCursor();
        return;
    }
    const platform::Point start{std::floor(g.dp.x / g._tileWidthScaled),
                                std::floor(g.dp.y / g._tileHeightScaled)};
    // Sorts the corners so that a rectangle may be drawn in any direction; the + 1 takes in the
    // last cell. With 20 px cells, from cell (5, 5) to (3, 7), dp becomes (60, 100) and up (120,
    // 160), covering columns 3 to 5 and rows 5 to 7.
    g.dp = {std::min(start.x, cell.x) * g._tileWidthScaled, std::min(start.y, cell.y) * g._tileHeightScaled};
    g.up = {(std::max(start.x, cell.x) + 1) * g._tileWidthScaled,
            (std::max(start.y, cell.y) + 1) * g._tileHeightScaled};
    g.writeRect();
    g.clearVirtualBounds();
    mouseIsDown = false;
}

void PuffetMaker::doubleClickAtGridCursor() {
    grid().deleteByVirtualCursor();
}

// Only the shown text is in capitals; currentLevelName keeps its case for the file and the server.
void PuffetMaker::_showName() {
    tf_currentFileName->text = upper(currentLevelName);
}

void PuffetMaker::showMessage(const std::string& text) {
    tf_message->text = text;
}

// Callers must have checked levelIsPublishable, as the completed argument is a fixed true.
void PuffetMaker::upload_tmx() {
    _showName();
    sharing::LevelSharingProtocol::saveLevelToServer(currentLevelName, MapWriter::stageTMX(), true);
}

bool PuffetMaker::save_tmx() {
    _showName();
    const bool saved = LocalLevelFile::save(currentLevelName, MapWriter::stageTMX());
    // Success clears the line, including an older failure message.
    showMessage(saved ? "" : "SAVING FAILED: THE LEVEL FILE WAS NOT WRITTEN");
    return saved;
}

// Parsing and conversion go into a local document first, so a LevelDataError leaves the grid
// untouched. Other exceptions pass through to the caller. A loaded level counts as not completed,
// so it must be played through before it can be published.
bool PuffetMaker::load_tmx_data(const std::string& tmxText) {
    zarn::Z2dDocument document;
    try {
        document = MapWriter::TMX_to_Z2D(zarn::TmxProfile::parse(tmxText));
    } catch (const zarn::LevelDataError&) {
        return false;
    }
    grid().drawFromXML(document);
    _showName();
    levelHasBeenCompleted = false;
    return true;
}

} // namespace puffet::maker

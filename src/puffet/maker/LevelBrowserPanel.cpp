/*
 * Runs a screen that lists levels page by page on the left and shows the chosen one's details and
 * preview on the right. The constructor makes the parts with the rows hidden and the details
 * empty, and update() places them around the middle of the screen. fillRows() puts one page into
 * the rows and opens its first level; _click() opens another row or changes the page and asks
 * listLevels() for it. Button i in `rows` stands for the record _rows[i], so the two must be
 * filled in step.
 */
#include "puffet/maker/LevelBrowserPanel.h"

#include "puffet/base/BackgroundMode.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/SheetImage.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/rendering/AutoPainter.h"

#include <cmath>

namespace puffet::maker {

namespace {

// Columns measured from the middle of the screen.
constexpr double LEFT = -416, RIGHT = 32, TOP_ROW = -304, ROWS_FROM = -128, ROW_STEP = 32, BOTTOM_ROW = 224;
constexpr double PREVIEW_X = 33, PREVIEW_Y = -207;
// Measured upwards from the top of the play button, not from the middle: the level name sits at
// 224 - 192 = 32 below the middle.
constexpr double NAME_ABOVE = 192, AUTHOR_ABOVE = 110, FASTEST_ABOVE = 62;
// Leaves room for the page text between the arrows: it starts 64 right of LEFT and is 256 wide, so
// it ends at 320, where the next arrow begins.
constexpr int ARROW_GAP = 320;

} // namespace

LevelBrowserPanel::LevelBrowserPanel(const std::string& backIcon, const std::string& playIcon,
                                     const std::string& playColour) {
    backdrop = sheetPicture("browser_bg");
    addChild(backdrop);
    backButton = _addButton(backIcon, ButtonColour::PURPLE, "quit", LEFT, TOP_ROW, 144);
    for (int i = 0; i < ROWS; ++i) {
        auto row = std::make_shared<PuffetMakerSelectButton>();
        row->x = LEFT;
        row->y = ROWS_FROM + ROW_STEP * i;
        // The number after "level" is the row's index, which _click() reads back out of the name.
        initAndAddTo(*row, ButtonColour::PURPLE, *buttons, "level" + std::to_string(i));
        row->addTexts();
        row->visible = false;
        rows[size_t(i)] = row;
    }
    prevArrow = _addButton("prev_arrow", ButtonColour::PURPLE, "prevpage", LEFT, BOTTOM_ROW, 64);
    nextArrow = _addButton("next_arrow", ButtonColour::PURPLE, "nextpage", LEFT + ARROW_GAP, BOTTOM_ROW, 64);
    prevArrow->visible = nextArrow->visible = false;
    playButton = _addButton(playIcon, playColour, "play", RIGHT, BOTTOM_ROW, 384);

    tf_page->setWidth(256);
    tf_page->text = "PAGE 1";
    tf_levelName->setWidth(384);
    tf_author->setWidth(384);
    tf_fastRank->setWidth(64);
    tf_fastName->setWidth(192);
    tf_fastTime->setWidth(128);
    // Clips the preview to the window, so a larger map does not run over the rest of the screen.
    previewWindow->scrollRect = platform::Rectangle{0, 0, PREVIEW_WIDTH, PREVIEW_HEIGHT};
    previewWindow->mouseEnabled = false;
    // Later children are drawn over earlier ones: the backdrop lies at the bottom, then the
    // preview, the buttons and the texts.
    addChild(previewWindow);
    addChild(buttons);
    for (platform::DisplayObject* field : std::initializer_list<platform::DisplayObject*>{
             tf_page.get(), tf_levelName.get(), tf_author.get(), tf_fastRank.get(), tf_fastName.get(),
             tf_fastTime.get()})
        addChild(field->shared_from_this());
    clearDetail();
}

// x and y count from the middle of the screen, because the button goes into `buttons` and update()
// moves that container there.
std::shared_ptr<PuffetMenuButton> LevelBrowserPanel::_addButton(const std::string& icon,
                                                                const std::string& colour,
                                                                const std::string& funcRef, double x,
                                                                double y, int width) {
    auto button = std::make_shared<PuffetMenuButton>(icon, x, y, true, width);
    initAndAddTo(*button, colour, *buttons, funcRef);
    return button;
}

void LevelBrowserPanel::initBG() {
    PuffetMenu::initBG();
    update();
}

void LevelBrowserPanel::addBG() {
    bgMode = BackgroundMode::B;
    PuffetMenu::addBG();
}

// Sets positions from scratch and adds nothing up, so it can be called as often as needed, also
// after the screen size changes.
void LevelBrowserPanel::update() {
    initDimensions();
    const platform::Rectangle area =
        screenRect.value_or(platform::Rectangle{0, 0, stageWidth(), stageHeight()});
    // Rounded so that the whole-number offsets below land on whole pixels: a width of 1025 from x
    // 0 gives 512.5, which becomes 513.
    const double cx = std::round(area.x + area.width / 2), cy = std::round(area.y + area.height / 2);
    buttons->x = cx;
    buttons->y = cy;
    if (backdrop) {
        backdrop->x = cx - std::round(backdrop->width() / 2);
        backdrop->y = cy - 8 - std::round(backdrop->height() / 2);
    }
    previewWindow->x = cx + PREVIEW_X;
    previewWindow->y = cy + PREVIEW_Y;
    const double playY = cy + BOTTOM_ROW;
    // The texts are children of the panel and not of `buttons`, so they add the middle of the
    // screen themselves.
    tf_page->x = cx + LEFT + 64;
    tf_page->y = playY + 8;
    tf_levelName->x = tf_author->x = cx + RIGHT;
    tf_levelName->y = playY - NAME_ABOVE;
    tf_author->y = playY - AUTHOR_ABOVE;
    tf_fastRank->x = cx + RIGHT;
    tf_fastName->x = cx + RIGHT + 64;
    tf_fastTime->x = cx + RIGHT + 256;
    tf_fastRank->y = tf_fastName->y = tf_fastTime->y = playY - FASTEST_ABOVE;
}

// `page` must already be the number of the page being shown, as the ranks and the previous arrow
// are worked out from it.
void LevelBrowserPanel::fillRows(const std::vector<Row>& filled, bool hasNextPage) {
    unhighlightRows();
    // Records beyond ROWS are dropped; with fewer, the rows left over are hidden below.
    _rows.assign(filled.begin(), filled.begin() + std::min<size_t>(filled.size(), ROWS));
    for (size_t i = 0; i < rows.size(); ++i) {
        PuffetMakerSelectButton& row = *rows[i];
        row.visible = i < _rows.size();
        if (!row.visible) continue;
        // Ranks run on across pages: the first row shows 1 on page 0 and ROWS + 1 on page 1.
        row.tf_rank->text = std::to_string(page * ROWS + int(i) + 1);
        row.tf_name->text = _rows[i].levelName;
        row.tf_user->text = _rows[i].author;
        row.setFuncData(
            {{"levelName", _rows[i].levelName}, {"creatorID", _rows[i].author}, {"guid", _rows[i].key}});
    }
    prevArrow->visible = page > 0;
    nextArrow->visible = hasNextPage;
    // An empty page opens nothing and leaves the details and preview as they were.
    if (!_rows.empty()) {
        _openRow(_rows.front());
        rows[0]->isActive = true;
        rows[0]->out();
    }
}

void LevelBrowserPanel::unhighlightRows() {
    for (const auto& row : rows) {
        row->isActive = false;
        row->out();
    }
}

void LevelBrowserPanel::showDetail(const std::string& levelName, const std::string& author,
                                   const sharing::SharedLevelRecord::FastestLine& fastest) {
    tf_levelName->text = levelName;
    tf_author->text = author;
    tf_fastRank->text = fastest.rank;
    tf_fastName->text = fastest.name;
    tf_fastTime->text = fastest.time;
}

void LevelBrowserPanel::clearDetail() {
    for (platform::TextField* field : std::initializer_list<platform::TextField*>{
             tf_levelName.get(), tf_author.get(), tf_fastRank.get(), tf_fastName.get(), tf_fastTime.get()})
        field->text.clear();
}

// Returns true only if a new preview is on the screen. The text is parsed before the old preview
// is touched, so an unreadable map leaves that one standing, while a failure after it leaves the
// window empty.
bool LevelBrowserPanel::addPreview(const std::string& tmxText) {
    zarn::TmxProfile map;
    try {
        map = zarn::TmxProfile::parse(tmxText);
    } catch (const zarn::LevelDataError&) {
        return false;
    }
    if (preview) {
        // Frees the pixels at once, even if something else still holds the bitmap.
        if (preview->bitmapData) preview->bitmapData->dispose();
        previewWindow->removeChild(*preview);
        preview.reset();
    }
    // The same tileset is used whatever the map itself names. The pack decodes a tileset image
    // afresh on each call, so this one goes away when the method returns.
    const auto sheet = levelpacks::QuendleFinal_PuffetMaker::pack().image("forest_dirt_32");
    if (!sheet) return false;
    preview = zarn::rendering::AutoPainter::getPaintedBG(map, *sheet, 32);
    if (!preview) return false;
    // A map larger than the window gets a negative offset and shows its middle: 40 pixels too wide
    // gives x = -20, cutting 20 off each side.
    preview->x = std::round((PREVIEW_WIDTH - preview->width()) / 2);
    preview->y = std::round((PREVIEW_HEIGHT - preview->height()) / 2);
    previewWindow->addChild(preview);
    update();
    return true;
}

void LevelBrowserPanel::_click(platform::MouseEvent& event) {
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button) return;
    // Copied, because the button may be gone once an action has run.
    const std::string action = button->funcRef;
    auto self = shared_from_this(); // the actions below may tear this screen down
    if (action.starts_with("level")) {
        // "level3" gives index 3. std::stoi throws if no number follows, so no other action may
        // have a name that begins with "level".
        const size_t index = size_t(std::stoi(action.substr(5)));
        if (index >= _rows.size()) return;
        unhighlightRows();
        _openRow(_rows[index]);
        rows[index]->isActive = true;
        // The pointer is still on the row just clicked, hence over() where fillRows() uses out().
        rows[index]->over();
    } else if (action == "quit") {
        _back();
    } else if (action == "play") {
        _play();
    } else if (action == "prevpage") {
        // The page changes before listLevels() is called, and does not go below 0.
        page = std::max(0, page - 1);
        listLevels();
    } else if (action == "nextpage") {
        // Nothing here limits the page upwards; fillRows() hides the next arrow when its caller
        // reports no further page.
        ++page;
        listLevels();
    } else {
        _otherAction(action);
    }
}

// Resetting the pointer after disposing means a second call finds no preview to dispose again.
void LevelBrowserPanel::clear() {
    if (preview && preview->bitmapData) preview->bitmapData->dispose();
    preview.reset();
    PuffetMenu::clear();
}

} // namespace puffet::maker

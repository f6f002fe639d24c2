/*
 * Lists shared levels a page at a time and plays the picked one. Requests go out through _sharing:
 * listLevels asks for the current page in the current order and its reply fills the rows, while
 * opening a row asks for one level by guid and its reply fills the detail and preview. Play sends
 * no request, as render hands the map text held in CurrentSharedLevel to the core. Once playOut or
 * clear has dropped _sharing, listing and viewing send nothing more.
 */
#include "puffet/maker/PuffetMakerBrowser.h"

#include "puffet/PuffetCore.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "puffet/sharing/CurrentSharedLevel.h"

namespace puffet::maker {

namespace {

// The sort buttons are 144 wide and start 160 apart, at -416 and -256, which leaves 16 between
// them. The editor button runs from 32 to 416, so its right edge mirrors LEFT.
constexpr double LEFT = -416, RIGHT = 32, TOP_ROW = -304, SORT_ROW = -208, SORT_GAP = 160;

// Points the core at the first level of the editor's pack, or does nothing without a core. The
// constructor and render both call it, so a level starts from this selection even if it changed
// while the screen was open.
void useEditorPack() {
    if (PuffetCore* core = PuffetCore::instance) {
        core->setCurrentGame(&levelpacks::QuendleFinal_PuffetMaker::pack());
        core->setCurrentWorld(0);
        core->setCurrentLevel(0);
    }
}

} // namespace

PuffetMakerBrowser::PuffetMakerBrowser() : LevelBrowserPanel("quit", "play_puzzle", ButtonColour::BLUE) {
    if (PuffetCore* core = PuffetCore::instance) core->setReturnToScreen("browser");
    useEditorPack();
    sortNewButton = _addButton("new", ButtonColour::PURPLE, "sort_new", LEFT, SORT_ROW, 144);
    sortTopButton = _addButton("top", ButtonColour::PURPLE, "sort_top", LEFT + SORT_GAP, SORT_ROW, 144);
    editorButton = _addButton("level_eggitor", ButtonColour::BLUE, "editor", RIGHT, TOP_ROW, 384);
    tf_offline->setWidth(384);
    addChild(tf_offline);
    tf_page->text = "PAGE 1";
}

void PuffetMakerBrowser::initBG() {
    LevelBrowserPanel::initBG();
    // Asked once the screen is shown, so that the reply finds it.
    listLevels();
}

void PuffetMakerBrowser::update() {
    LevelBrowserPanel::update();
    tf_offline->x = buttons->x + LEFT;
    tf_offline->y = buttons->y - 80;
    tf_offline->text = sharing::LevelSharingProtocol::online() ? "" : "OFFLINE: NO LEVEL SERVER IS SET";
}

void PuffetMakerBrowser::playOut(std::function<void()> done) {
    // Dropped before the slide out begins, because the reply callbacks capture this screen.
    _sharing.reset();
    LevelBrowserPanel::playOut(std::move(done));
}

void PuffetMakerBrowser::clear() {
    _sharing.reset();
    LevelBrowserPanel::clear();
}

void PuffetMakerBrowser::listLevels() {
    tf_page->text = "PAGE " + std::to_string(page + 1);
    // The page label above is already updated, so it stays right even when no request can be sent.
    if (!_sharing) return;
    // The replies reach this screen only while it owns the protocol.
    _sharing->listLevels(orderBy, orderByAscDesc, page,
                         [this](const std::vector<sharing::SharedLevelEntry>& entries, bool hasNextPage) {
                             listLevelsCompleteHandler(entries, hasNextPage);
                         });
}

void PuffetMakerBrowser::listLevelsCompleteHandler(const std::vector<sharing::SharedLevelEntry>& entries,
                                                   bool hasNextPage) {
    std::vector<Row> filled;
    for (const sharing::SharedLevelEntry& entry : entries)
        filled.push_back({entry.levelName, entry.creatorDisplayName, entry.guid});
    // The guid travels as the row's key, and _openRow later hands it to viewLevel.
    fillRows(filled, hasNextPage);
}

void PuffetMakerBrowser::_openRow(const Row& row) {
    viewLevel(row.key);
}

void PuffetMakerBrowser::viewLevel(const std::string& guid) {
    unhighlightRows();
    if (!_sharing) return;
    _sharing->viewLevel(guid,
                        [this](const sharing::SharedLevelRecord& level) { viewLevelCompleteHandler(level); });
}

void PuffetMakerBrowser::viewLevelCompleteHandler(const sharing::SharedLevelRecord& level) {
    // Name, author and map come from CurrentSharedLevel, the same place render reads, so what is
    // shown is what gets played. The reply itself supplies just the fastest line.
    showDetail(sharing::CurrentSharedLevel::currentLevelName, sharing::CurrentSharedLevel::currentLevelAuthor,
               level.fastestLine());
    addPreview(sharing::CurrentSharedLevel::currentLevelData);
}

void PuffetMakerBrowser::setSort(const std::string& key, const std::string& direction) {
    orderBy = key;
    orderByAscDesc = direction;
    // A page number means nothing in another order, so a new sort starts again at the first page.
    page = 0;
    listLevels();
}

void PuffetMakerBrowser::render() {
    PuffetCore* core = PuffetCore::instance;
    // Play can be pressed before any level has arrived; then there is no map to show.
    if (!core || !sharing::CurrentSharedLevel::received()) return;
    useEditorPack();
    core->showLevelFromXML(sharing::CurrentSharedLevel::currentLevelData, "loadedlevel", "tmx");
}

void PuffetMakerBrowser::_play() {
    render();
}

void PuffetMakerBrowser::_back() {
    animDir = SlideDirection::LEFT;
    if (PuffetCore* core = PuffetCore::instance) core->showMenu("start");
}

void PuffetMakerBrowser::_otherAction(const std::string& action) {
    if (action == "sort_new") {
        setSort("timestamp", "DESC");
    } else if (action == "sort_top") {
        setSort("countPlayed", "DESC");
    } else if (action == "editor") {
        animDir = SlideDirection::RIGHT;
        if (PuffetCore* core = PuffetCore::instance) core->showMenu("editor");
    }
}

} // namespace puffet::maker

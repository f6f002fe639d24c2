#include "puffet/maker/PuffetMakerBrowser.h"

#include "mapwriter/MapWriter.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

#include <cmath>

namespace puffet::maker {

namespace {

constexpr double LEFT = -416, RIGHT = 32, TOP_ROW = -304, SORT_ROW = -208, SORT_GAP = 160;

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
    tf_offline->text = LevelSharing::service ? "" : "OFFLINE: NO LEVEL SERVER IS SET";
}

std::weak_ptr<PuffetMakerBrowser> PuffetMakerBrowser::_weakSelf() {
    return std::static_pointer_cast<PuffetMakerBrowser>(shared_from_this());
}

void PuffetMakerBrowser::listLevels() {
    tf_page->text = "PAGE " + std::to_string(page + 1);
    LevelSharing* sharing = LevelSharing::service;
    if (!sharing) return;
    // A reply that arrives after the screen has gone changes nothing.
    std::weak_ptr<PuffetMakerBrowser> weak = _weakSelf();
    sharing->listLevels(orderBy, orderByAscDesc, page * ROWS,
                        [weak](const std::vector<SharedLevelEntry>& entries) {
                            if (auto screen = weak.lock()) screen->listLevelsCompleteHandler(entries);
                        });
}

void PuffetMakerBrowser::listLevelsCompleteHandler(const std::vector<SharedLevelEntry>& entries) {
    useEditorPack();
    std::vector<Row> filled;
    for (const SharedLevelEntry& entry : entries)
        filled.push_back({entry.levelName, entry.creatorDisplayName, entry.guid});
    fillRows(filled);
}

void PuffetMakerBrowser::_openRow(const Row& row) {
    viewLevel(row.key);
}

void PuffetMakerBrowser::viewLevel(const std::string& guid) {
    unhighlightRows();
    LevelSharing* sharing = LevelSharing::service;
    if (!sharing) return;
    std::weak_ptr<PuffetMakerBrowser> weak = _weakSelf();
    sharing->viewLevel(guid, [weak](const std::vector<SharedLevelRecord>& records) {
        if (auto screen = weak.lock()) screen->viewLevelCompleteHandler(records);
    });
}

void PuffetMakerBrowser::viewLevelCompleteHandler(const std::vector<SharedLevelRecord>& records) {
    if (records.empty()) return;
    const SharedLevelRecord& last = records.back();
    currentLevelName = last.levelName;
    currentLevelAuthor = last.creatorDisplayName;
    currentLevelGUID = last.guid;
    currentLevelData = last.levelData;
    hasCurrentLevel = true;
    showDetail(last.levelName, last.creatorDisplayName, last.fastestName, last.fastestTime);
    addPreview(last.levelData);
}

void PuffetMakerBrowser::setSort(const std::string& key, const std::string& direction) {
    orderBy = key;
    orderByAscDesc = direction;
    page = 0;
    listLevels();
}

void PuffetMakerBrowser::render() {
    PuffetCore* core = PuffetCore::instance;
    if (!core || !hasCurrentLevel) return;
    // Published text comes from outside: a map the engine refuses is not played.
    try {
        zarn::mapwriter::MapWriter::TMX_to_Z2D(zarn::TmxProfile::parse(currentLevelData));
    } catch (const zarn::LevelDataError&) {
        return;
    }
    useEditorPack();
    core->showLevelFromXML(currentLevelData, "loadedlevel", "tmx");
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

/*
 * Lists the level files in storage and loads the chosen one into the editor beneath this panel.
 * Opening a row reads its file, and currentFile is set once the preview accepts the text; _play
 * then works from that copy without reading the file again.
 */
#include "puffet/maker/PuffetMakerLocalBrowser.h"

#include "puffet/PuffetCore.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/levelpacks/QuendleFinal_PuffetMaker.h"
#include "puffet/maker/LocalLevelFile.h"
#include "puffet/maker/PuffetMaker.h"

namespace puffet::maker {

namespace {

constexpr const char* AUTHOR = "You";

} // namespace

PuffetMakerLocalBrowser::PuffetMakerLocalBrowser() : LevelBrowserPanel("back", "load", ButtonColour::BLUE) {
    if (PuffetCore* core = PuffetCore::instance) {
        core->setCurrentGame(&levelpacks::QuendleFinal_PuffetMaker::pack());
        core->setCurrentWorld(0);
        core->setCurrentLevel(0);
    }
    // The list is read from storage and needs no reply, so it can be filled during construction.
    listLevels();
}

void PuffetMakerLocalBrowser::listLevels() {
    const std::vector<std::string> files = LocalLevelFile::list();
    std::vector<Row> filled;
    // Pages count from 0: with ten rows, page 2 starts at file index 20. A start beyond the last
    // file gives an empty list.
    for (size_t i = size_t(page) * ROWS; i < files.size() && filled.size() < size_t(ROWS); ++i)
        filled.push_back({LocalLevelFile::levelNameOf(files[i]), "", files[i]});
    tf_page->text = "PAGE " + std::to_string(page + 1);
    fillRows(filled, filled.size() == size_t(ROWS));
}

void PuffetMakerLocalBrowser::_openRow(const Row& row) {
    viewLevel(row.key);
}

void PuffetMakerLocalBrowser::viewLevel(const std::string& fileName) {
    unhighlightRows();
    const auto text = LocalLevelFile::read(fileName);
    // The preview comes first, as its result decides whether the text is a usable map. On failure
    // currentFile keeps the earlier choice, which _play would still load.
    if (!text || !addPreview(*text)) return;
    currentFile = CurrentFile{LocalLevelFile::levelNameOf(fileName), *text};
    showDetail(currentFile->levelName, AUTHOR, sharing::SharedLevelRecord::FastestLine::of("", ""));
}

void PuffetMakerLocalBrowser::_play() {
    PuffetCore* core = PuffetCore::instance;
    // The panel is an overlay, so the core's menu is still the screen below it; the cast gives
    // null when that is not the editor.
    auto* editor = core ? dynamic_cast<PuffetMaker*>(core->menu.get()) : nullptr;
    if (!currentFile || !editor) return;
    const std::string previous = EditorState::currentLevelName;
    // The name is set before the map is loaded, and put back if the load fails, so the editor's
    // old level keeps its own name.
    EditorState::currentLevelName = currentFile->levelName;
    if (!editor->load_tmx_data(currentFile->text)) {
        EditorState::currentLevelName = previous;
        return;
    }
    core->clearOverlay();
}

void PuffetMakerLocalBrowser::_back() {
    animDir = SlideDirection::LEFT;
    if (PuffetCore* core = PuffetCore::instance) core->showMenu("start");
}

} // namespace puffet::maker

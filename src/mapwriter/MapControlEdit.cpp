/*
 * Lays out the tab from top to bottom: the painted background, the list of level types taken from
 * MapWriter::items, then the buttons. The button actions look up the tool's grid when pressed, so
 * they act on whichever grid the tool holds at that moment.
 */
#include "mapwriter/MapControlEdit.h"

#include "mapwriter/MapController.h"
#include "mapwriter/MapTool.h"
#include "mapwriter/MapWriter.h"

namespace zarn::mapwriter {

namespace {

constexpr int VISIBLE_ROWS = 24;

} // namespace

MapControlEdit::MapControlEdit(MapTool& tool)
    : list_classes(std::make_shared<ToolList>(MapController::CONTENT_WIDTH, VISIBLE_ROWS)), _tool(tool) {}

void MapControlEdit::init() {
    MapController::paintTabPanel(*this, 1);
    // Numbered before setEntries, so the entries handed over already carry their index.
    for (size_t index = 0; index < MapWriter::items.size(); ++index)
        MapWriter::items[index].data = int(index);
    list_classes->init();
    list_classes->setEntries(MapWriter::items);
    list_classes->x = MapController::MARGIN;
    list_classes->y = MapController::CONTENT_TOP;
    addChild(list_classes);

    MapController::addButtons(*this,
                              {{"Render", [this] { _tool.render(); }},
                               {"Move To 0,0", [this] { _tool.grid->moveTo00(); }},
                               {"Clear", [this] { _tool.grid->delAll(); }}},
                              list_classes->y + list_classes->listHeight() + ToolButton::HEIGHT + 22);
}

} // namespace zarn::mapwriter

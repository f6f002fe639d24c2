/*
 * Paints the tab's background and stacks its save buttons from the top of the content area; each
 * button calls the tool directly, so no state is kept here.
 */
#include "mapwriter/MapControlOutput.h"

#include "mapwriter/MapController.h"
#include "mapwriter/MapTool.h"

namespace zarn::mapwriter {

MapControlOutput::MapControlOutput(MapTool& tool) : _tool(tool) {}

void MapControlOutput::init() {
    MapController::paintTabPanel(*this, 2);
    MapController::addButtons(*this,
                              {{"Save Z2D", [this] { _tool.saveZ2D(); }},
                               {"Save Class", [this] { _tool.saveClassSource(); }},
                               {"Save TMX", [this] { _tool.saveTMX(); }}},
                              MapController::CONTENT_TOP);
}

} // namespace zarn::mapwriter

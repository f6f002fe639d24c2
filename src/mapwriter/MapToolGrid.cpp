/*
 * Adapts the map grid to the tool by feeding it the picked type, the listed colours and the class
 * names from the panel. Both `classlist` and the callbacks may be unset, and each use checks for
 * that.
 */
#include "mapwriter/MapToolGrid.h"

#include "mapwriter/MapControlInput.h"
#include "mapwriter/MapWriter.h"
#include "mapwriter/ToolList.h"

namespace zarn::mapwriter {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, LINE = 0xCCCCCC, LINE_STRONG = 0x000000;
constexpr double SEE_THROUGH = 0.3;

} // namespace

void MapToolGrid::drawGrid() {
    drawGridWith({WHITE, std::nullopt, LINE, LINE_STRONG, LINE, LINE_STRONG, SEE_THROUGH});
}

void MapToolGrid::writeRect() {
    const MapItem* picked = classlist ? classlist->selectedItem() : nullptr;
    if (picked)
        writeRectWith(picked->data2, picked->data3);
    else
        updateXML();
}

void MapToolGrid::updateXML() {
    auto [ref, base] = classNames ? classNames() : std::pair<std::string, std::string>{};
    // The fallback runs before the rewrite, so a half-typed name in a field never blanks the one
    // in the document.
    if (ref.empty()) ref = MapWriter::metaXML.ref;
    if (base.empty()) base = MapWriter::metaXML.base;
    updateXMLwith(ref, base);
    if (onRewrite) onRewrite();
}

// If several entries share a type, the last one gives the colour; an unlisted type gets 0, black.
uint32_t MapToolGrid::colorFor(const std::string& type) const {
    uint32_t colour = 0;
    if (classlist)
        for (const MapItem& item : classlist->entries())
            if (item.data2 == type) colour = item.data3;
    return colour;
}

void MapToolGrid::delAll() {
    if (const auto& reference = MapControlInput::loader; reference && reference->parent)
        reference->parent->removeChild(*reference);
    MapGrid::delAll();
}

} // namespace zarn::mapwriter

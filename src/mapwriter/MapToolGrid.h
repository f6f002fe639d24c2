#pragma once

#include "mapwriter/MapGrid.h"

#include <functional>

namespace zarn::mapwriter {

class ToolList;

// The map tool's grid: new rectangles take the type picked in the tool's list, rebuilt ones the colour
// the list gives their type, and every rewrite carries the class names of the tool's fields.
class MapToolGrid : public MapGrid {
public:
    // The tool's list of types, and the class and base-class names to write (each "" keeps the old one).
    ToolList* classlist = nullptr;
    std::function<std::pair<std::string, std::string>()> classNames;
    // Runs after every rewrite of the document.
    std::function<void()> onRewrite;

    // The base grid's lines over a see-through fill, so that a reference image or a map's art beneath
    // shows; the map stage lays white under both.
    void drawGrid() override;
    void writeRect() override;
    void updateXML() override;
    uint32_t colorFor(const std::string& type) const override;
    // Takes the reference image away with the objects; a loaded map's art stays.
    void delAll() override;
};

} // namespace zarn::mapwriter

#pragma once

#include "mapwriter/MapGrid.h"
#include "platform/Shape.h"

#include <memory>

namespace puffet::maker {

// The editor's grid: paints with the editor's current pick, clears the completed flag on every
// change, writes the editor's meta values and colours rebuilt objects from the palette's table. A
// cell cursor, shared by the pointer and the keyboard, sits under the objects.
class PuffetMakerMapGrid : public zarn::mapwriter::MapGrid {
public:
    static constexpr uint32_t blue = 0x53A3B1, blueHighlight = 0x7EBDC6, purple = 0x8482C0,
                              purpleHighlight = 0xC4C3DE;

    PuffetMakerMapGrid();

    std::shared_ptr<platform::Shape> virtualCursor = std::make_shared<platform::Shape>();

    // Call once the grid is owned by a shared_ptr: listeners, cursor.
    void initEditor();

    void drawGrid() override;
    void writeRect() override;
    void drawFromXML(const zarn::Z2dDocument& document) override;
    void updateXML() override;
    void delRect(zarn::mapwriter::MapGridRect& rect) override;
    void _mm(platform::MouseEvent& event) override;
    uint32_t colorFor(const std::string& type) const override;

    void addMouseCursor();
    // Puts the cursor square on the cell that holds the grid point.
    void placeCursorAt(platform::Point point);
    // The cursor's cell (column, row).
    platform::Point cursorCell() const;
    // The keyboard rectangle's outline from the start cell (dp) to the cursor cell, both included.
    void drawBoundsByVirtualCursor();
    void clearVirtualBounds();
    // Deletes the topmost object under the centre of the cursor cell; false when there is none.
    bool deleteByVirtualCursor();
};

} // namespace puffet::maker

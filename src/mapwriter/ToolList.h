#pragma once

#include "mapwriter/MapWriter.h"
#include "mapwriter/ToolButton.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <memory>
#include <vector>

namespace zarn::mapwriter {

// The map tool's scrolling list of types: one row per entry, with a swatch of its colour; a click picks
// a row, the two buttons below scroll by a page.
class ToolList : public platform::Sprite {
public:
    static constexpr double ROW_HEIGHT = 22;

    ToolList(double width, int visibleRows);
    // Call once the list is owned by a shared_ptr.
    void init();

    void setEntries(std::vector<MapItem> entries);
    const std::vector<MapItem>& entries() const { return _entries; }
    // -1 when the list is empty.
    int selectedIndex = -1;
    // The picked entry, or nullptr.
    const MapItem* selectedItem() const;
    void select(int index);
    // Scrolls so that the first shown row is `row` (kept within the list).
    void scrollTo(int row);
    int firstShownRow() const { return _first; }

    double listHeight() const { return _visibleRows * ROW_HEIGHT; }

private:
    void _redraw();
    void _pickAt(double localY);

    double _width;
    int _visibleRows;
    int _first = 0;
    std::vector<MapItem> _entries;
    std::shared_ptr<platform::Sprite> _rows = std::make_shared<platform::Sprite>();
    std::shared_ptr<ToolButton> _up, _down;
};

} // namespace zarn::mapwriter

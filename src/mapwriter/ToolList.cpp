/*
 * Shows a window of `_visibleRows` entries starting at `_first`, repainting it whole after each
 * change. Clicks on `_rows` become an index in _pickAt() and go through select(), while the
 * buttons call scrollTo(); both routes end in _redraw(). Scrolling moves only `_first`, so the
 * picked entry may lie outside the window.
 */
#include "mapwriter/ToolList.h"

#include "platform/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace zarn::mapwriter {

namespace {

constexpr uint32_t BACK = 0xFFFFFF, EDGE = 0x8C8C8C, PICKED = 0xC9DBEA, TEXT = 0x202020,
                   SWATCH_EDGE = 0x606060;
constexpr double SWATCH = 12, GAP = 6;

} // namespace

ToolList::ToolList(double width, int visibleRows) : _width(width), _visibleRows(visibleRows) {
    // The two buttons and the gap fill the width: at 206 each button is 100 wide and the second
    // starts at 106.
    const double half = (width - GAP) / 2;
    // The target may run past either end, as scrollTo() clamps it.
    _up = std::make_shared<ToolButton>("Scroll up", half, [this] { scrollTo(_first - _visibleRows); });
    _down = std::make_shared<ToolButton>("Scroll down", half, [this] { scrollTo(_first + _visibleRows); });
    _up->y = _down->y = listHeight() + GAP;
    _down->x = half + GAP;
}

void ToolList::init() {
    _up->init();
    _down->init();
    addChild(_rows);
    addChild(_up);
    addChild(_down);
    _rows->addEventListener(platform::MouseEventType::CLICK,
                            [this](platform::MouseEvent& event) { _pickAt(event.localY); });
    _redraw();
}

void ToolList::setEntries(std::vector<MapItem> entries) {
    _entries = std::move(entries);
    _first = 0;
    selectedIndex = _entries.empty() ? -1 : 0;
    _redraw();
}

const MapItem* ToolList::selectedItem() const {
    // `selectedIndex` is public, so it is checked here too. The pointer refers into `_entries` and
    // must not be kept across setEntries().
    return selectedIndex >= 0 && selectedIndex < int(_entries.size()) ? &_entries[size_t(selectedIndex)]
                                                                      : nullptr;
}

void ToolList::select(int index) {
    if (index < 0 || index >= int(_entries.size())) return;
    selectedIndex = index;
    // A row outside the window becomes the first one shown, as far as the clamp allows: with 20
    // entries and 8 rows, select(15) asks for 15 and gets 12, so rows 12 to 19 show.
    if (index < _first || index >= _first + _visibleRows) _first = index;
    scrollTo(_first);
}

void ToolList::scrollTo(int row) {
    // The inner max keeps the upper bound at 0 when the entries don't fill the window; std::clamp
    // needs its bounds in order.
    _first = std::clamp(row, 0, std::max(0, int(_entries.size()) - _visibleRows));
    _redraw();
}

void ToolList::_pickAt(double localY) {
    // With rows 22 high, a click at 50 gives floor(2.27) = 2, the third row shown.
    const int row = _first + int(std::floor(localY / ROW_HEIGHT));
    // A click on the blank space below the last entry can pass this test; select() then ignores
    // it.
    if (row >= _first && row < _first + _visibleRows) select(row);
}

void ToolList::_redraw() {
    platform::Graphics& g = _rows->graphics;
    g.clear();
    g.lineStyle(1, EDGE);
    g.beginFill(BACK);
    g.drawRect(0.5, 0.5, _width - 1, listHeight() - 1);
    g.endFill();
    g.lineStyle();
    // The labels are made anew below, so the old ones must go or they would pile up.
    _rows->removeChildren();
    const int last = std::min(int(_entries.size()), _first + _visibleRows);
    for (int index = _first; index < last; ++index) {
        const double top = (index - _first) * ROW_HEIGHT;
        if (index == selectedIndex) {
            g.beginFill(PICKED);
            g.drawRect(1, top + 1, _width - 2, ROW_HEIGHT - 1);
            g.endFill();
        }
        g.lineStyle(1, SWATCH_EDGE);
        g.beginFill(_entries[size_t(index)].data3);
        g.drawRect(GAP, top + (ROW_HEIGHT - SWATCH) / 2, SWATCH, SWATCH);
        g.endFill();
        g.lineStyle();
        auto label = std::make_shared<platform::TextField>();
        label->text = _entries[size_t(index)].label;
        label->format.size = 13;
        label->format.color = TEXT;
        // What remains after the swatch and three gaps: left of the swatch, between it and the
        // text, and at the right edge.
        label->setWidth(_width - SWATCH - 3 * GAP);
        label->setHeight(ROW_HEIGHT);
        label->x = SWATCH + 2 * GAP;
        label->y = top + 2;
        label->mouseEnabled = false;
        _rows->addChild(label);
    }
}

} // namespace zarn::mapwriter

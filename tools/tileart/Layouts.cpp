/*
 * Turns a layout name and a grid size into the list of cells to draw. The two blob layouts come
 * from fixed tables, so their grid must match. The others repeat one role and number the tiles
 * from 0.
 */
#include "Layouts.h"

#include "common/BlobLayouts.h"

#include <stdexcept>

namespace tileart {

namespace {

// "255b" becomes code 255, variant 1: stoi stops at the letter. Names of up to three characters
// count as bare codes, except "256", a further look of 255.
Cell shapeCell(const std::string& name) {
    if (name == "256") return {Cell::Role::Shape, 255, 3};
    Cell cell{Cell::Role::Shape, std::stoi(name), 0};
    if (name.size() > 3) cell.variant = name.back() - 'a';
    return cell;
}

template <size_t R, size_t C>
std::vector<Cell> tableCells(const char* const (&table)[R][C], const std::string& layout, int columns,
                             int rows) {
    // The table's dimensions come from its type, so the check follows the table.
    if (columns != int(C) || rows != int(R))
        throw std::runtime_error("layout " + layout + " needs " + std::to_string(C) + "x" +
                                 std::to_string(R));
    std::vector<Cell> cells;
    for (const auto& row : table)
        for (const char* name : row)
            cells.push_back(shapeCell(name));
    return cells;
}

} // namespace

std::vector<Cell> layoutCells(const std::string& layout, int columns, int rows) {
    if (layout == "blob") return tableCells(common::BLOB, layout, columns, rows);
    if (layout == "blob7") return tableCells(common::BLOB7, layout, columns, rows);
    Cell::Role role;
    if (layout == "scatter")
        role = Cell::Role::Item;
    else if (layout == "swatch")
        role = Cell::Role::Swatch;
    else if (layout == "markers")
        role = Cell::Role::Marker;
    else
        throw std::runtime_error("unknown layout " + layout);
    std::vector<Cell> cells;
    for (int i = 0; i < columns * rows; ++i)
        cells.push_back({role, 0, i});
    return cells;
}

} // namespace tileart

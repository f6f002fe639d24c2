#include "Layouts.h"

#include <stdexcept>

namespace tileart {

namespace {

// The auto-painter's sheet: the tile at column c, row r stands for this code. 255 has three looks;
// "256" is never painted, so it holds a fourth look for drawing by hand.
constexpr const char* BLOB[5][10] = {
    {"16", "28", "124", "112", "20", "84", "80", "247", "215", "223"},
    {"17", "31", "255a", "241", "21", "0", "81", "245", "85", "95"},
    {"1", "7", "199", "193", "5", "69", "65", "253", "125", "127"},
    {"255b", "4", "68", "64", "116", "209", "23", "92", "213", "87"},
    {"256", "255c", "221", "119", "29", "71", "197", "113", "117", "93"},
};

// The same codes for a 7 x 7 set: a solid 3 x 3 block, a vertical and a horizontal strip, a ring of
// thin walls, the four inside corners around a one-tile hole, then the rarer mixed corners.
constexpr const char* BLOB7[7][7] = {
    {"28", "124", "112", "16", "20", "84", "80"},      {"31", "255a", "241", "17", "21", "85", "81"},
    {"7", "199", "193", "1", "5", "69", "65"},         {"4", "68", "64", "0", "247", "223", "255b"},
    {"215", "125", "245", "95", "253", "127", "255c"}, {"221", "119", "116", "29", "92", "23", "209"},
    {"213", "87", "117", "93", "197", "113", "71"},
};

Cell shapeCell(const std::string& name) {
    if (name == "256") return {Cell::Role::Shape, 255, 3};
    Cell cell{Cell::Role::Shape, std::stoi(name), 0};
    if (name.size() > 3) cell.variant = name.back() - 'a';
    return cell;
}

template <size_t R, size_t C>
std::vector<Cell> tableCells(const char* const (&table)[R][C], const std::string& layout, int columns,
                             int rows) {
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
    if (layout == "blob") return tableCells(BLOB, layout, columns, rows);
    if (layout == "blob7") return tableCells(BLOB7, layout, columns, rows);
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

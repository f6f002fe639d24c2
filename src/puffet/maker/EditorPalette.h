#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace puffet::maker {

// One palette item: the level type it paints, where it sits and on which page (0: every page).
struct PaletteItem {
    std::string typeName; // "puffet.blocks.FourDir"
    int page, row, column;

    // The last part of the type name ("FourDir").
    std::string label() const;
    // Its picture on the main sheet ("btn_fourdir").
    std::string spriteKey() const;
    // The colour its objects get on the grid.
    uint32_t colour() const;
};

// The editor's palette: the 98 items on five pages, and the page buttons' pictures.
class EditorPalette {
public:
    static constexpr int PAGES = 5;
    static const std::vector<PaletteItem>& items();
    // The picture of page button 1 to 5.
    static std::string pageIcon(int page);
    static const PaletteItem& wall();
};

} // namespace puffet::maker

/*
 * Lays out the editor's palette from a table of type names and derives an item's label, picture
 * and colour from its name alone. items() flattens the table into one list on first use, so page,
 * row and column follow from where a name stands in the table. spriteKey() and colour() look the
 * label up in a list of exceptions first and fall back to a rule. The exceptions are keyed by
 * label without the package, so two types with the same last part would share an entry.
 */
#include "puffet/maker/EditorPalette.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <map>

namespace puffet::maker {

namespace {

// Rows of four type names after their package; "" leaves the cell empty.
struct PageRows {
    // Page 0 takes the top row of the palette, so items() moves the rows of the other pages down
    // by one.
    int page;
    std::vector<std::vector<const char*>> rows;
};

const std::vector<PageRows>& pageTable() {
    // An empty cell has to be "" and not a null pointer, because items() reads the first character
    // of the name. It is needed only to hold a place before a filled cell; at the end of a row it
    // adds nothing.
    static const std::vector<PageRows> table = {
        {0, {{"players.Player", "puzzles.Star", "blocks.Wall", "puzzles.Exit"}}},
        {1,
         {{"blocks.FourDir", "blocks.FourDirSpikey", "blocks.FourDirReversed",
           "blocks.FourDirReversedSpikey"},
          {"blocks.Lr", "blocks.LrSpikey", "blocks.LrReversed", "blocks.LrReversedSpikey"},
          {"blocks.Ud", "blocks.UdSpikey", "blocks.UdReversed", "blocks.UdReversedSpikey"}}},
        {2,
         {{"enemies.LrLeft", "enemies.LrRight", "enemies.UdDown", "enemies.UdUp"},
          {"enemies.RiserUp", "enemies.RiserDown", "enemies.Dropper", "enemies.Puncher"},
          {"enemies.ClockwiseDown", "enemies.ClockwiseLeft", "enemies.ClockwiseRight", "enemies.ClockwiseUp"},
          {"enemies.CounterClockwiseDown", "enemies.CounterClockwiseLeft", "enemies.CounterClockwiseRight",
           "enemies.CounterClockwiseUp"},
          {"blocks.SpikesDown", "blocks.SpikesLeft", "blocks.SpikesRight", "blocks.SpikesUp"},
          {"enemies.LaserDown", "enemies.LaserLeft", "enemies.LaserRight", "enemies.LaserUp"},
          {"enemies.Squisher", "enemies.Chaser", "", ""}}},
        {3,
         {{"puzzles.DoorA", "puzzles.DoorB", "puzzles.DoorC", ""},
          {"puzzles.DoorD", "puzzles.DoorE", "puzzles.DoorF", ""},
          {"puzzles.KeyA", "puzzles.KeyB", "puzzles.KeyC", ""},
          {"puzzles.KeyD", "puzzles.KeyE", "puzzles.KeyF", ""}}},
        {4,
         {{"puzzles.ButtonDown", "puzzles.ButtonLeft", "puzzles.ButtonRight", "puzzles.ButtonUp"},
          {"puzzles.SwitchDown", "puzzles.SwitchLeft", "puzzles.SwitchRight", "puzzles.SwitchUp"},
          {"puzzles.SwitchDownAlt", "puzzles.SwitchLeftAlt", "puzzles.SwitchRightAlt", "puzzles.SwitchUpAlt"},
          {"puzzles.PistonDown", "puzzles.PistonLeft", "puzzles.PistonRight", "puzzles.PistonUp"},
          {"puzzles.PistonDownReversed", "puzzles.PistonLeftReversed", "puzzles.PistonRightReversed",
           "puzzles.PistonUpReversed"}}},
        {5,
         {{"puzzles.WeightedPistonDown", "puzzles.WeightedPistonLeft", "puzzles.WeightedPistonRight",
           "puzzles.WeightedPistonUp"},
          {"blocks.Swinger", "blocks.RotatorHorz", "blocks.RotatorVert", "puzzles.GrabField"},
          {"blocks.OneWayDown", "blocks.OneWayLeft", "blocks.OneWayRight", "blocks.OneWayUp"},
          {"puzzles.PortalDown", "puzzles.PortalLeft", "puzzles.PortalRight", "puzzles.PortalUp"},
          {"puzzles.InvisOnDown", "puzzles.InvisOnLeft", "puzzles.InvisOnRight", "puzzles.InvisOnUp"},
          {"puzzles.VisOnDown", "puzzles.VisOnLeft", "puzzles.VisOnRight", "puzzles.VisOnUp"}}},
    };
    return table;
}

// Pictures whose name is not "btn_" and the label in lower case.
const std::map<std::string, std::string>& renamedPictures() {
    // Without an entry here LrLeft would ask for "btn_lrleft" instead of "btn_jumper_left". A type
    // added to the table needs an entry only if its picture does not follow the rule.
    static const std::map<std::string, std::string> names = {
        {"Player", "btn_puffet"},
        {"Star", "btn_egg"},
        {"LrLeft", "btn_jumper_left"},
        {"LrRight", "btn_jumper_right"},
        {"UdDown", "btn_jumper_down"},
        {"UdUp", "btn_jumper_up"},
        {"RiserUp", "btn_riser_up"},
        {"RiserDown", "btn_riser_down"},
        {"Dropper", "btn_dropbear"},
        {"ClockwiseDown", "btn_robotclock_down"},
        {"ClockwiseLeft", "btn_robotclock_left"},
        {"ClockwiseRight", "btn_robotclock_right"},
        {"ClockwiseUp", "btn_robotclock_up"},
        {"CounterClockwiseDown", "btn_robotcounter_down"},
        {"CounterClockwiseLeft", "btn_robotcounter_left"},
        {"CounterClockwiseRight", "btn_robotcounter_right"},
        {"CounterClockwiseUp", "btn_robotcounter_up"},
    };
    return names;
}

const std::map<std::string, uint32_t>& colourExceptions() {
    // A key has the colour of the door with the same letter, so change the two together. Wall's 0
    // is also the colour EditorState starts with beside the wall's type name; the two must stay
    // equal.
    static const std::map<std::string, uint32_t> colours = {
        {"Player", 0x3333FF}, {"Star", 0xFFFF00}, {"KeyA", 0xFFFF00},  {"DoorA", 0xFFFF00},
        {"Wall", 0x000000},   {"KeyB", 0x00FFFF}, {"DoorB", 0x00FFFF}, {"KeyC", 0xFF00FF},
        {"DoorC", 0xFF00FF},  {"KeyD", 0x007700}, {"DoorD", 0x007700}, {"KeyE", 0x770000},
        {"DoorE", 0x770000},  {"KeyF", 0x000077}, {"DoorF", 0x000077},
    };
    return colours;
}

constexpr uint32_t ENEMY_RED = 0xFF0000, OTHER_GREEN = 0x00FF00;

} // namespace

// A name without a dot comes back whole: rfind then gives npos, and adding 1 wraps it to 0.
std::string PaletteItem::label() const {
    return typeName.substr(typeName.rfind('.') + 1);
}

// Tries the renamed pictures before the rule: "puffet.enemies.LrLeft" gives "btn_jumper_left",
// while "puffet.blocks.FourDirSpikey" is not listed and gives "btn_fourdirspikey".
std::string PaletteItem::spriteKey() const {
    const std::string name = label();
    const auto renamed = renamedPictures().find(name);
    return renamed != renamedPictures().end() ? renamed->second : "btn_" + platform::asciiLowerCase(name);
}

uint32_t PaletteItem::colour() const {
    const auto listed = colourExceptions().find(label());
    if (listed != colourExceptions().end()) return listed->second;
    // The package decides here, not the page: SpikesDown stands among the enemies on page 2 but is
    // a "puffet.blocks." type, so it gets the green.
    return typeName.starts_with("puffet.enemies.") ? ENEMY_RED : OTHER_GREEN;
}

const std::vector<PaletteItem>& EditorPalette::items() {
    // Built once and not changed afterwards, so references to its items, such as the one wall()
    // returns, stay valid for the run.
    static const std::vector<PaletteItem> all = [] {
        std::vector<PaletteItem> built;
        for (const PageRows& page : pageTable()) {
            // Leaves row 0 to the page 0 items. "blocks.Lr" is in the second table row of page 1
            // (index 1), so it lands in palette row 1 + 1 = 2, column 0.
            const int firstRow = page.page == 0 ? 0 : 1;
            // Empty cells are skipped but still counted, so the items after one keep their column.
            for (size_t row = 0; row < page.rows.size(); ++row)
                for (size_t column = 0; column < page.rows[row].size(); ++column)
                    if (*page.rows[row][column])
                        built.push_back({std::string("puffet.") + page.rows[row][column], page.page,
                                         firstRow + int(row), int(column)});
        }
        return built;
    }();
    return all;
}

std::string EditorPalette::pageIcon(int page) {
    // These are the pictures spriteKey() gives for one item of each page: FourDir, UdDown, KeyA,
    // SwitchLeft and PortalDown. Renaming one of those pictures means changing it here too.
    static const char* icons[PAGES] = {"btn_fourdir", "btn_jumper_down", "btn_keya", "btn_switchleft",
                                       "btn_portaldown"};
    // Pages count from 1 and the array from 0. A number out of range gets the nearest page's icon:
    // 0 gives the first, 6 the last.
    return icons[std::clamp(page, 1, PAGES) - 1];
}

const PaletteItem& EditorPalette::wall() {
    for (const PaletteItem& item : items())
        if (item.label() == "Wall") return item;
    // Reached only if no label is "Wall"; the caller still gets a valid item, the table's first,
    // as long as the table is not empty.
    return items().front();
}

} // namespace puffet::maker

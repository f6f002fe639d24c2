// The built sprite sheets hold every region the game asks for, at the size it is cut at. A name
// missing from an atlas would silently cut the sheet's top-left tile, so the expected names come
// from one table (fixtures/art/sprite_names.txt) and are checked against the built atlases.
#include "platform/BitmapData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Region {
    int x, y, width, height;
};

// One name from the table after its pattern is expanded. The sheet is a key of SHEET_FILES, and
// the name is compared with region keys that regionKey() has already shortened.
struct Expected {
    std::string sheet, name;
    int width, height;
    bool atMost; // the size is an upper bound
};

const std::string SHEETS = QUENDLE_DATA_DIR "/sheets/";
// Each sheet's key leads to its image file first and its atlas file second; readSheet() takes the
// first and readAtlas() the second.
const std::map<std::string, std::pair<std::string, std::string>> SHEET_FILES{
    {"main", {"spriteSheet32.png", "sprites32.xml"}}, {"anim", {"animSheet32.png", "animSprites32.xml"}}};

// Empty fields count: "|_big" gives "" and "_big", so a pattern can offer a part that may be
// absent. Empty text gives no fields rather than one empty field.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        parts.push_back(part);
    // getline yields no last field when the text ends in the separator, so "a|" would lose its
    // empty second choice without this.
    if (!text.empty() && text.back() == by) parts.push_back("");
    return parts;
}

// Expands the first {...} of a pattern (a list name, a|b alternatives, or a from..to range that
// keeps the width of its first number), then the rest.
void expand(const std::string& pattern, const std::map<std::string, std::vector<std::string>>& lists,
            std::vector<std::string>& out) {
    size_t open = pattern.find('{');
    if (open == std::string::npos) {
        out.push_back(pattern);
        return;
    }
    // An ASSERT may only stand in a function returning void, which is why the names come back
    // through out. On an unclosed brace it leaves this call without adding a name.
    size_t close = pattern.find('}', open);
    ASSERT_NE(close, std::string::npos) << pattern;
    std::string inside = pattern.substr(open + 1, close - open - 1);
    std::vector<std::string> choices;
    // The order of the tests decides the meaning: a known list name wins, then a range, and
    // whatever remains is read as alternatives. A misspelt or not yet defined list name therefore
    // becomes a single literal choice and later shows up as a missing region.
    if (auto list = lists.find(inside); list != lists.end()) {
        choices = list->second;
    } else if (size_t dots = inside.find(".."); dots != std::string::npos) {
        std::string from = inside.substr(0, dots), to = inside.substr(dots + 2);
        // With "08..10" the first number is two wide, so the choices are 08, 09 and 10; with
        // "8..10" they are 8, 9 and 10.
        for (int n = std::stoi(from); n <= std::stoi(to); ++n) {
            std::string number = std::to_string(n);
            choices.push_back(
                std::string(from.size() > number.size() ? from.size() - number.size() : 0, '0') + number);
        }
    } else {
        choices = split(inside, '|');
    }
    // The choice is put in place before the recursion, so the next call finds the next brace:
    // "a{1..2}b{x|y}" gives a1bx, a1by, a2bx, a2by. Braces inside a list's values are expanded the
    // same way.
    for (const std::string& choice : choices)
        expand(pattern.substr(0, open) + choice + pattern.substr(close + 1), lists, out);
}

// Reads the table from top to bottom. A line is either "let name = a|b", which defines a list for
// the rows below it, or "sheet pattern size", which adds one entry for each name the pattern
// expands to. Fields end at white space, so neither values nor patterns can contain blanks.
std::vector<Expected> readTable() {
    std::ifstream in(QUENDLE_FIXTURE_DIR "/art/sprite_names.txt");
    EXPECT_TRUE(in) << "the table of expected sprite names is missing";
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<Expected> expected;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        if (first == "let") {
            std::string name, equals, values;
            words >> name >> equals >> values;
            lists[name] = split(values, '|');
            continue;
        }
        std::string pattern, size;
        words >> pattern >> size;
        // "<=32x16" sets atMost and leaves "32x16", which splits at the x into width 32 and height
        // 16. The prefix has to go first, as stoi cannot read a number that starts with "<".
        bool atMost = size.rfind("<=", 0) == 0;
        if (atMost) size = size.substr(2);
        size_t x = size.find('x');
        std::vector<std::string> names;
        expand(pattern, lists, names);
        for (const std::string& name : names)
            expected.push_back(
                {first, name, std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1)), atMost});
    }
    return expected;
}

// The key the game files a region under: its name with the first ".png", ".jpg", ".jpeg" and
// ".gif" each removed once.
std::string regionKey(std::string name) {
    // The extension is looked for anywhere in the name, not just at its end: "tile.png_1" becomes
    // "tile_1", and "a.png.png" becomes "a.png".
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif"})
        if (size_t at = name.find(extension); at != std::string::npos)
            name.erase(at, std::string(extension).size());
    return name;
}

// Maps region keys to rectangles. Two names that shorten to the same key leave just the later one.
// A file that cannot be read is reported here and gives an empty map, since a function with a
// return value can use EXPECT but not ASSERT.
std::map<std::string, Region> readAtlas(const std::string& sheet) {
    pugi::xml_document doc;
    std::string path = SHEETS + SHEET_FILES.at(sheet).second;
    EXPECT_TRUE(doc.load_file(path.c_str())) << "cannot read " << path;
    std::map<std::string, Region> regions;
    for (pugi::xml_node sub : doc.document_element().children("SubTexture"))
        regions[regionKey(sub.attribute("name").value())] = {
            sub.attribute("x").as_int(), sub.attribute("y").as_int(), sub.attribute("width").as_int(),
            sub.attribute("height").as_int()};
    return regions;
}

std::shared_ptr<platform::BitmapData> readSheet(const std::string& sheet) {
    return platform::BitmapData::loadPNG(SHEETS + SHEET_FILES.at(sheet).first);
}

// Alpha is the top byte of a pixel, so one pixel that is not fully transparent is enough. A region
// without area shows nothing.
bool anyPixelShows(const platform::BitmapData& image, const Region& r) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (image.getPixel32(x, y) >> 24 != 0) return true;
    return false;
}

TEST(AtlasContent, TableNamesEachRegionOnce) {
    std::vector<Expected> expected = readTable();
    // A floor on the count, because the loop below would pass on an empty table.
    ASSERT_GT(expected.size(), 2000u);
    std::set<std::string> seen;
    for (const Expected& e : expected)
        EXPECT_TRUE(seen.insert(e.sheet + ":" + e.name).second) << e.name;
}

TEST(AtlasContent, EveryExpectedNameHasARegionOfItsSize) {
    std::map<std::string, std::map<std::string, Region>> atlases{{"main", readAtlas("main")},
                                                                 {"anim", readAtlas("anim")}};
    int missing = 0;
    for (const Expected& e : readTable()) {
        // Checked before the lookup because operator[] would quietly add an empty atlas for an
        // unknown sheet, and every name on it would then be reported as missing.
        ASSERT_TRUE(atlases.count(e.sheet)) << "unknown sheet " << e.sheet;
        auto found = atlases[e.sheet].find(e.name);
        // Carries on after a missing name, so one run lists them all.
        if (found == atlases[e.sheet].end()) {
            ++missing;
            ADD_FAILURE() << e.sheet << " sheet has no region " << e.name;
            continue;
        }
        const Region& r = found->second;
        // An upper bound alone would accept an empty region, so both sides must also be above
        // zero.
        if (e.atMost) {
            EXPECT_TRUE(r.width > 0 && r.height > 0 && r.width <= e.width && r.height <= e.height)
                << e.name << " is " << r.width << "x" << r.height << ", at most " << e.width << "x"
                << e.height;
        } else {
            EXPECT_TRUE(r.width == e.width && r.height == e.height)
                << e.name << " is " << r.width << "x" << r.height << ", not " << e.width << "x" << e.height;
        }
    }
    EXPECT_EQ(missing, 0);
}

TEST(AtlasContent, RegionsLieInsideTheirSheetAndShowSomething) {
    for (const std::string sheet : {"main", "anim"}) {
        auto image = readSheet(sheet);
        ASSERT_TRUE(image) << "cannot load the " << sheet << " sheet";
        for (const auto& [name, r] : readAtlas(sheet)) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= image->width() &&
                        r.y + r.height <= image->height())
                << name << " reaches outside the " << sheet << " sheet";
            EXPECT_TRUE(anyPixelShows(*image, r)) << name << " is blank";
        }
    }
}

// A name missing from an atlas cuts the top-left tile: on the main sheet that is a plain block,
// on the animation sheet nothing at all.
TEST(AtlasContent, TopLeftTileIsDeliberate) {
    auto main = readAtlas("main");
    ASSERT_TRUE(main.count("FourDir"));
    EXPECT_EQ(main["FourDir"].x, 0);
    EXPECT_EQ(main["FourDir"].y, 0);

    auto anim = readSheet("anim");
    ASSERT_TRUE(anim);
    EXPECT_FALSE(anyPixelShows(*anim, {0, 0, 32, 32}));
    // With origins at zero or more, a region touches the 32 x 32 corner exactly when it starts
    // left of 32 and above 32, so its size does not matter.
    for (const auto& [name, r] : readAtlas("anim"))
        EXPECT_FALSE(r.x < 32 && r.y < 32) << name << " covers the corner";
}

} // namespace

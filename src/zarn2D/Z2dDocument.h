#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// One field of a level object to set when the object is built: the member's name and its value as
// text (converted by the member's type when it is applied).
struct Z2dProperty {
    std::string name;
    std::string value;

    bool operator==(const Z2dProperty&) const = default;
};

// One level object: its fully qualified type name ("puffet.blocks.Wall") and its rectangle in tiles.
// Positions may be fractional and negative; sizes are positive.
struct Z2dObject {
    std::string ref;
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<Z2dProperty> properties;

    bool operator==(const Z2dObject&) const = default;
};

// The level's class name, the stage class it is built on, and its extent. The extent is in tiles when
// converted from a Tiled map and in pixels when written by the map grid.
struct Z2dMeta {
    std::string ref = "TestLevel";
    std::string base = "net.kelvorn.zarn2D.ZarnStage";
    double boundsW = 400, boundsH = 400;

    bool operator==(const Z2dMeta&) const = default;
};

// The level-object document: a meta element and the level's objects in level order. On disk (".z2d")
// it is XML: <data><meta .../><object ...><properties><property .../></properties></object>...</data>.
struct Z2dDocument {
    Z2dMeta meta;
    std::vector<Z2dObject> objects;

    // Reads a document's XML text; every value is checked before anything is returned, so a bad
    // document throws LevelDataError and never yields a partial result. A document without a meta
    // element gets the default meta.
    static Z2dDocument parse(std::string_view xml);

    // Throws LevelDataError for what parse would refuse: non-finite or out-of-range numbers,
    // non-positive sizes, too many objects or properties, properties without a name. Documents built
    // in code are checked with this before a world is built from them.
    void validate() const;

    // The XML text, indented, without declaration; numbers in their shortest decimal form.
    std::string toXml() const;

    bool operator==(const Z2dDocument&) const = default;
};

} // namespace zarn

/*
 * Checks how TextureMap turns an atlas document into named regions and looks them up by key, full
 * name or prefix. Most tests parse the one ATLAS text below, whose entries each stand for a case
 * such as a repeated key or an empty region. The rest feed in broken documents or impossible
 * regions and expect a LevelDataError from the constructor.
 */
#include "zarn2D/rendering/TextureMap.h"

#include "zarn2D/LevelDataError.h"
#include "zarn2D/rendering/Render.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Rectangle;
using zarn::rendering::TextureMap;

namespace {

// Compares the four numbers exactly, with no tolerance, and prints the actual rectangle on
// failure.
testing::AssertionResult sameRect(const Rectangle& actual, const Rectangle& expected) {
    if (actual.x == expected.x && actual.y == expected.y && actual.width == expected.width &&
        actual.height == expected.height)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height << ")";
}

// FourDir appears with and without its extension so that both reduce to one key, and Other has the
// attributes of a region but the wrong element name.
const char* ATLAS = R"(<TextureAtlas imagePath="sheet.png">
  <SubTexture name="blocks/chandelier.png" x="64" y="32" width="32" height="48" frameX="-1"/>
  <SubTexture name="Door.pngA_glyph" x="0" y="96" width="16" height="16"/>
  <SubTexture name="star.gif" x="8" y="8" width="8" height="8"/>
  <Other name="ignored" x="1" y="1" width="1" height="1"/>
  <SubTexture name="FourDir" x="128" y="0" width="128" height="128"/>
  <SubTexture name="FourDir.png" x="256" y="0" width="128" height="128"/>
  <SubTexture name="empty" x="40" y="40" width="0" height="0"/>
</TextureAtlas>)";

} // namespace

TEST(TextureMapTest, RegionsAreFoundByKeyAndByFullName) {
    const TextureMap map(ATLAS);
    EXPECT_TRUE(sameRect(map.getRect("blocks/chandelier"), {64, 32, 32, 48}));
    EXPECT_TRUE(sameRect(map.getRect("blocks/chandelier.png"), {64, 32, 32, 48}));
    EXPECT_TRUE(sameRect(map.getRect("DoorA_glyph"), {0, 96, 16, 16}))
        << "an extension inside a name goes too";
    EXPECT_TRUE(sameRect(map.getRect("star"), {8, 8, 8, 8}));
    EXPECT_TRUE(sameRect(map.getRect("FourDir"), {256, 0, 128, 128})) << "the later region of one key wins";
    // Six SubTexture elements give five entries, because the two FourDir regions share a key.
    EXPECT_EQ(map.sprites.size(), 5u) << "only SubTexture elements are regions";
    EXPECT_TRUE(map.has("blocks/chandelier.png"));
    EXPECT_FALSE(map.has("ignored"));
}

TEST(TextureMapTest, RegionsArePickedByTheStartOfTheirKey) {
    const TextureMap map(ATLAS);
    const auto keysFrom = [&](const std::string& prefix) {
        std::vector<std::string> keys;
        map.eachWithPrefix(prefix, [&](const std::string& key, const Rectangle&) { keys.push_back(key); });
        return keys;
    };
    // One key is reported, not two, since the repeated region was merged while parsing.
    EXPECT_EQ(keysFrom("Fo"), std::vector<std::string>{"FourDir"});
    EXPECT_EQ(keysFrom("e"), std::vector<std::string>{"empty"});
    // A prefix longer than the key does not match it, while the empty prefix below matches every
    // region.
    EXPECT_EQ(keysFrom("FourDirs"), std::vector<std::string>{});
    EXPECT_EQ(keysFrom("").size(), map.sprites.size());
}

TEST(TextureMapTest, ANameWithoutARegionCutsTheTopLeftTile) {
    // The fallback rectangle takes its size from this global, so the test sets it and puts it back
    // at the end. The checks between are EXPECT, which carry on after a failure; an ASSERT would
    // return early and leave the changed value for later tests.
    const double saved = zarn::rendering::Render::defaultTileSize;
    zarn::rendering::Render::defaultTileSize = 32;
    const TextureMap map(ATLAS);
    EXPECT_TRUE(sameRect(map.getRect("no-such-sprite"), {0, 0, 32, 32}));
    EXPECT_TRUE(sameRect(map.getRect("empty"), {0, 0, 32, 32})) << "a region of no size counts as none";
    zarn::rendering::Render::defaultTileSize = saved;
}

TEST(TextureMapTest, KeepsItsDocumentAndRefusesBrokenAtlases) {
    EXPECT_EQ(TextureMap(ATLAS).toString(), ATLAS);
    EXPECT_THROW(TextureMap("<atlas><SubTexture name=\"a\" x=\"1\"/></atlas>"), zarn::LevelDataError);
    EXPECT_THROW(TextureMap("not xml"), zarn::LevelDataError);
}

TEST(TextureMapTest, RefusesRegionsThatCannotLieOnASheet) {
    // Each region breaks one limit: a width or height too large, a negative position, a position
    // far off, or a negative size.
    for (const char* region :
         {R"(x="0" y="0" width="3e9" height="1")", R"(x="0" y="0" width="1" height="8193")",
          R"(x="-1" y="0" width="1" height="1")", R"(x="0" y="1e300" width="1" height="1")",
          R"(x="0" y="0" width="-4" height="1")"}) {
        SCOPED_TRACE(region);
        EXPECT_THROW(
            TextureMap(std::string("<TextureAtlas><SubTexture name=\"a\" ") + region + "/></TextureAtlas>"),
            zarn::LevelDataError);
    }
    // 8192 is still accepted where 8193 was refused above. Each number is checked by itself: x
    // plus width comes to 16384 here and passes.
    EXPECT_NO_THROW(TextureMap(
        R"(<TextureAtlas><SubTexture name="a" x="8192" y="0" width="8192" height="1"/></TextureAtlas>)"));
}

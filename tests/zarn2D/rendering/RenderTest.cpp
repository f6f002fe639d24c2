/*
 * Exercises the sheet helpers of Render on small images built in memory, where a few marker pixels
 * make each expected value easy to work out by hand. The tests go from tile ids to rectangles,
 * then to cutting and writing regions, colour blocks, flips and turns, and last to whole maps
 * drawn from a parsed TmxProfile. Where two helpers should agree, one result is compared pixel by
 * pixel with the other. No test shares images with another, but the expected rectangles rely on a
 * default tile size of 32.
 */
#include "zarn2D/rendering/Render.h"

#include "platform/BitmapTestImages.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zarn::rendering;
using platform::BitmapData;
using platform::Rectangle;

TEST(Render, TileRectanglesFromIds) {
    // Column is the remainder of id by tiles per row and row is the quotient rounded down, both
    // times the tile size. Id 10 at 8 per row is column 2, row 1, so 64, 32; at 7 per row it is
    // column 3, so 96, 32. Id -1 gives -1 for both. A zero for perRow or size selects the default,
    // while wide and high stretch the rectangle in whole tiles.
    const struct {
        double id, perRow, size, wide, high;
        Rectangle expected;
    } cases[] = {
        {10, 0, 0, 1, 1, {64, 32, 32, 32}}, // defaults: 8 per row, 32 pixels
        {10, 7, 0, 1, 1, {96, 32, 32, 32}},   {0, 0, 0, 2, 3, {0, 0, 64, 96}},
        {-1, 0, 0, 1, 1, {-32, -32, 32, 32}}, // wholly outside any sheet
        {9, 4, 16, 1, 1, {16, 32, 16, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render::getRectFromId(c.id, c.perRow, c.size, c.wide, c.high), c.expected) << c.id;
    }
}

TEST(Render, CutsAndWritesSheetRegionsWithBlending) {
    BitmapData sheet(64, 32, true, 0);
    sheet.fillRect({32, 0, 32, 32}, 0xFF112233);
    // Filling with zero replaces the pixels instead of blending, so this punches a hole in the
    // tile. Sheet x 40 is x 8 of the cut, which is the pixel read below.
    sheet.fillRect({40, 0, 8, 8}, 0x00000000);
    sheet.setPixel32(33, 9, 0x00ABCDEF); // blank, with colour left in it
    sheet.setPixel32(34, 9, 0x80ABCDEF);
    const auto cut = Render::getSpriteData(sheet, Render::getRectFromId(1, 2));
    EXPECT_EQ(cut->width(), 32);
    EXPECT_EQ(cut->getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(cut->getPixel32(8, 0), 0u);
    EXPECT_EQ(cut->getPixel32(1, 9), 0u); // a cut shows what drawing over nothing shows
    EXPECT_EQ(cut->getPixel32(2, 9), 0x80ABCDEFu);
    // Part of a cut beyond the sheet, or between whole pixels, is cut as the sheet drawn over nothing.
    for (const platform::Rectangle& rect :
         {platform::Rectangle{48, 16, 32, 32}, platform::Rectangle{-4, 0, 40, 8},
          platform::Rectangle{31.5, 0, 8, 8}}) {
        const auto part = Render::getSpriteData(sheet, rect);
        BitmapData drawn(part->width(), part->height());
        // The last argument turns blending on, so blank pixels that still hold a colour come out
        // as 0 here too.
        drawn.copyPixels(sheet, rect, {0, 0}, true);
        EXPECT_EQ(pixelsOf(*part), pixelsOf(drawn)) << rect.x << "," << rect.y;
    }
    // A rectangle no sheet holds gives an image of at most the largest size, never a bad conversion.
    for (const double side : {3e9, -3e9, std::nan("")}) {
        const auto odd = Render::getSpriteData(sheet, {0, 0, side, 2});
        EXPECT_LE(odd->width(), BitmapData::MAX_SIDE);
        EXPECT_EQ(odd->height(), 2);
    }

    BitmapData target(32, 32, true, 0xFFFF0000);
    // The region is blended over the target: the hole at 8, 0 lets the red through, while 20, 20
    // is covered.
    Render::writeBmd(sheet, {32, 0, 32, 32}, target, 0, 0);
    EXPECT_EQ(target.getPixel32(8, 0), 0xFFFF0000u); // transparent source pixel keeps what was there
    EXPECT_EQ(target.getPixel32(20, 20), 0xFF112233u);

    // Unlike writeBmd, this replaces what the target held. Target pixel 20, 0 comes from sheet x
    // 68, past the width of 64, and must become 0 instead of keeping its red.
    Render::updateBmd(sheet, {48, 16, 32, 32}, target); // half of the region lies outside the sheet
    EXPECT_EQ(target.getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(target.getPixel32(20, 0), 0u);

    BitmapData atlas(64, 64, true, 0);
    // Tile 1 of the sheet goes to tile 3 of the atlas, at two tiles per row on both sides. Tile 3
    // is column 1, row 1, so it fills 32..63 both ways and leaves 31, 31 blank.
    Render::writeSpriteFromIDtoID(sheet, 1, atlas, 3, 2, 2);
    EXPECT_EQ(atlas.getPixel32(63, 63), 0xFF112233u);
    EXPECT_EQ(atlas.getPixel32(31, 31), 0u);
}

TEST(Render, ColourBlocks) {
    const auto plain = Render::getColorSpriteData(0x6600FF00, {0, 0, 3, 2});
    EXPECT_EQ(plain->width(), 3);
    EXPECT_EQ(plain->getPixel32(2, 1), 0x6600FF00u);

    // Only this slope is checked against fixed colours; the other three are then checked as its
    // mirror images. The filled corner is the one named by the last two letters, here bottom
    // right.
    const auto br = Render::getColorSpriteDataSlope(0x12ABCDEF, {0, 0, 32, 32}, "slopeBR");
    EXPECT_EQ(br->getPixel32(31, 31), 0xFFABCDEFu); // opaque whatever the alpha byte
    EXPECT_EQ(br->getPixel32(0, 0), 0u);
    const auto bl = Render::getColorSpriteDataSlope(0xABCDEF, {0, 0, 32, 32}, "slopeBL");
    const auto tl = Render::getColorSpriteDataSlope(0xABCDEF, {0, 0, 32, 32}, "slopeTL");
    const auto tr = Render::getColorSpriteDataSlope(0xABCDEF, {0, 0, 32, 32}, "slopeTR");
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(bl->getPixel32(x, y), br->getPixel32(31 - x, y)) << x << "," << y;
            ASSERT_EQ(tl->getPixel32(x, y), bl->getPixel32(x, 31 - y)) << x << "," << y;
            ASSERT_EQ(tr->getPixel32(x, y), br->getPixel32(x, 31 - y)) << x << "," << y;
        }
    }
    // A name that is no slope gives a plain block: the top left pixel is filled and the alpha byte
    // is kept, where a slope would be made opaque.
    EXPECT_EQ(Render::getColorSpriteDataSlope(0x80ABCDEF, {0, 0, 4, 4}, "box")->getPixel32(0, 0),
              0x80ABCDEFu);

    const auto round = Render::getColorSpriteDataRound(0xABCDEF, {0, 0, 32, 16});
    EXPECT_EQ(round->getPixel32(16, 8), 0xFFABCDEFu);
    EXPECT_EQ(round->getPixel32(0, 0), 0u);
    EXPECT_EQ(round->getPixel32(0, 8), 0xFFABCDEFu); // touches the left side
    // A width of 0.2 still gives an image one pixel wide.
    EXPECT_EQ(Render::getColorSpriteData(0xFF000000, {0, 0, 0.2, 0})->width(), 1);
}

TEST(Render, FlipsAndTurnsLeaveTheInputAlone) {
    BitmapData tile(32, 32, true, 0);
    tile.setPixel32(3, 0, 0xFF0000FF);
    // "d" swaps x and y, so the marker moves from 3, 0 to 0, 3. The mirrors count from the far
    // side: 31 - 3 = 28 across, and 31 - 0 = 31 down.
    EXPECT_EQ(Render::flipBMD(tile, "d")->getPixel32(0, 3), 0xFF0000FFu);
    EXPECT_EQ(Render::flipBMD(tile, "x")->getPixel32(28, 0), 0xFF0000FFu);
    EXPECT_EQ(Render::flipBMD(tile, "y")->getPixel32(3, 31), 0xFF0000FFu);
    // An unknown direction does not fall back to a copy: the marker is missing from its old place.
    EXPECT_EQ(Render::flipBMD(tile, "z")->getPixel32(3, 0), 0u);
    EXPECT_EQ(tile.getPixel32(3, 0), 0xFF0000FFu);

    BitmapData tall(10, 20, true, 0);
    tall.setPixel32(0, 0, 0xFF00FF00);
    // A quarter turn swaps the sides, 10 x 20 becoming 20 x 10. Clockwise, the top left pixel
    // lands at the top right, 19, 0; the other way it lands at the bottom left, 0, 9.
    const auto clockwise = Render::rotateBMD(tall, 90);
    EXPECT_EQ(clockwise->width(), 20);
    EXPECT_EQ(clockwise->height(), 10);
    EXPECT_EQ(clockwise->getPixel32(19, 0), 0xFF00FF00u);
    EXPECT_EQ(Render::rotateBMD(tall, -90)->getPixel32(0, 9), 0xFF00FF00u);
    EXPECT_EQ(Render::rotateBMD(tall, 180)->getPixel32(9, 19), 0xFF00FF00u);
    // An angle that is not a quarter turn leaves the marker where it was.
    EXPECT_EQ(Render::rotateBMD(tall, 45)->getPixel32(0, 0), 0xFF00FF00u);
}

TEST(Render, ReplacesAColourKeepingAlpha) {
    BitmapData image(2, 1, true, 0);
    image.setPixel32(0, 0, 0x80FF0000);
    image.setPixel32(1, 0, 0xFF00FF00);
    // The colours are given without alpha and matched that way, so the half transparent red is
    // found and keeps its 0x80.
    const auto replaced = Render::replaceColor(image, 0xFF0000, 0x0000FF);
    EXPECT_EQ(replaced->getPixel32(0, 0), 0x800000FFu);
    EXPECT_EQ(replaced->getPixel32(1, 0), 0xFF00FF00u);
}

TEST(Render, TilesetAssetNamesCarryTheTileSize) {
    EXPECT_EQ(Render::tilesetAssetName("ice_bricks"), "ice_bricks_32");
}

TEST(Render, OnScreenImagesShareTheSheetOperations) {
    BitmapData sheet(64, 64, true, 0);
    sheet.fillRect({32, 32, 32, 32}, 0xFF445566);
    const auto sprite = Render::getSpriteXY(sheet, 1, 1);
    ASSERT_TRUE(sprite && sprite->bitmapData);
    EXPECT_EQ(sprite->bitmapData->getPixel32(0, 0), 0xFF445566u);
    EXPECT_EQ(Render::getSpriteID(sheet, 3)->bitmapData->getPixel32(0, 0),
              0u); // 8 per row: tile 3 is at 96, 0

    // Tile 0 is blank, so the sprite's old colour must be gone: an update replaces, it does not
    // blend.
    Render::updateSpriteID(sheet, 0, *sprite);
    EXPECT_EQ(sprite->bitmapData->getPixel32(0, 0), 0u);
    // The tile is chosen by column and row, but the last two numbers are an offset in pixels. The
    // drawing starts at 16, 16, so 20, 20 is covered and 10, 10 is not.
    Render::writeSpriteXY(sheet, 1, 1, *sprite, 16, 16);
    EXPECT_EQ(sprite->bitmapData->getPixel32(20, 20), 0xFF445566u);
    EXPECT_EQ(sprite->bitmapData->getPixel32(10, 10), 0u);
    Render::clearSprite(*sprite);
    EXPECT_EQ(sprite->bitmapData->getPixel32(20, 20), 0u);
    Render::updateColorSprite(0x80102030, *sprite);
    EXPECT_EQ(sprite->bitmapData->getPixel32(5, 5), 0x80102030u);
    EXPECT_EQ(Render::getColorSpriteSlopeBL(0x102030, {0, 0, 32, 32})->bitmapData->getPixel32(0, 31),
              0xFF102030u);
}

TEST(Render, MapRenderersReplaceTheTargetsPixels) {
    const zarn::TmxProfile map =
        zarn::TmxProfile::parse(R"(<map width="2" height="1" tilewidth="32" tileheight="32">
        <tileset firstgid="1" name="flat"/><layer width="2" height="1"><data encoding="csv">1,0</data></layer></map>)");
    auto sheet = std::make_shared<BitmapData>(32, 32, true, 0xFF00AA00);
    std::vector<std::string> asked;
    // Gives the same sheet for every name and records what was asked, so the test can check both
    // the name and that it was asked for once.
    const Render::TilesetImages tilesets = [&](const std::string& name) {
        asked.push_back(name);
        return sheet;
    };
    const auto first = Render::fullTmxBmp(map, tilesets);
    ASSERT_TRUE(first);
    EXPECT_EQ(asked, std::vector<std::string>{"flat_32"});
    // Holding the old bitmap here keeps the object alive after the second drawing, so its released
    // state can be read.
    const std::shared_ptr<BitmapData> firstPixels = first->bitmapData;
    EXPECT_EQ(firstPixels->getPixel32(5, 5), 0xFF00AA00u);

    // Passing a target reuses the sprite object but gives it a new bitmap.
    const auto second = Render::fullTmxBmp(map, tilesets, first);
    EXPECT_EQ(second, first);
    EXPECT_NE(second->bitmapData, firstPixels);
    EXPECT_EQ(firstPixels->width(), 0); // the old drawing was released
    EXPECT_EQ(second->bitmapData->width(), 64);

    const auto single = Render::tmxBmp(map, sheet.get());
    EXPECT_EQ(single->bitmapData->getPixel32(5, 5), 0xFF00AA00u);
    // Without a sheet nothing is drawn and null comes back even though a target was passed. The
    // last check shows that neither this call nor the one without layers released the target's
    // pixels.
    EXPECT_EQ(Render::tmxBmp(map, nullptr, first), nullptr);
    const zarn::TmxProfile noLayers =
        zarn::TmxProfile::parse(R"(<map width="2" height="1" tilewidth="32" tileheight="32"/>)");
    EXPECT_EQ(Render::fullTmxBmp(noLayers, tilesets, first), nullptr);
    EXPECT_EQ(first->bitmapData->width(), 64); // left untouched
}

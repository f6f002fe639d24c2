#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "support/LevelPlayHost.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace puffet {
namespace {

const std::string LEVELS = std::string(QUENDLE_FIXTURE_DIR) + "/levels";
constexpr uint32_t BACKDROP = 0xFF1E2846; // the world behind the level, seen between its tiles

bool hasArt() {
    return std::filesystem::exists(Assets::dataFolder / "sheets/spriteSheet32.png") &&
           std::filesystem::exists(Assets::dataFolder / "sheets/animSheet32.png");
}

// How many pixels of the tile at (column, row) differ from the backdrop.
int drawnPixels(const platform::BitmapData& frame, int column, int row) {
    int drawn = 0;
    for (int y = row * 32; y < row * 32 + 32; ++y)
        for (int x = column * 32; x < column * 32 + 32; ++x)
            if (frame.getPixel32(x, y) != BACKDROP) ++drawn;
    return drawn;
}

// A frame of a fixture level after its play-in, headless: the map's tiles, the block on its ledge, the
// egg, the closed exit and the character, written to level-frame.png beside the test binary.
TEST(LevelFrame, ShowsTilesBlocksEggExitAndCharacter) {
    if (!hasArt()) GTEST_SKIP() << "the sprite sheets are not built (target game_data)";
    platform::Runtime runtime;
    Assets::init();
    Assets::decodeSpriteSheet();
    LevelPlayHost host(runtime, LEVELS + "/tiles");
    host.play(readTextFile(LEVELS + "/win-with-one-turn.tmx"), "fixture_frame");
    Assets::releaseSpriteSheet();
    runtime.advance(2000);
    ASSERT_FALSE(host.stage->isPlayingIn);
    // The camera centres the level on the screen; the frame is of the level alone, from its corner.
    host.container->x = host.container->y = 0;
    host.stage->display->x = host.stage->display->y = 0;

    const auto frame = platform::renderToBitmap(*host.container, 8 * 32, 7 * 32, BACKDROP);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/level-frame.png"));

    EXPECT_EQ(frame->getPixel32(3 * 32 + 16, 1 * 32 + 16), BACKDROP); // open space shows the tiles
    EXPECT_GT(drawnPixels(*frame, 0, 0), 1000);                       // the rock border is painted
    EXPECT_GT(drawnPixels(*frame, 2, 2), 200);                        // the block on its ledge
    EXPECT_GT(drawnPixels(*frame, 4, 5), 50);                         // the egg
    EXPECT_GT(drawnPixels(*frame, 6, 1), 50);                         // the closed exit
    EXPECT_GT(drawnPixels(*frame, 1, 5), 50);                         // the character
}

} // namespace
} // namespace puffet

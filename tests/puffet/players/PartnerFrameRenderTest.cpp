/*
 * Renders tiny levels to bitmaps with the real sprite sheets and counts the pixels that differ
 * from a plain backdrop, to show that the partner, the character, the hug and the walker are drawn
 * at all. The sheets must be decoded before a level is rendered, which SetUp does, and the whole
 * fixture skips where they are not built. Each frame is also saved as a PNG to look at.
 */
#include "PartnerLevel.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "puffet/Assets.h"
#include "puffet/base/PuffetStageDemoFinal.h"
#include "puffet/players/PuffetGravityAffected.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace puffet {
namespace {

using namespace test;

// Opaque, alpha first; a pixel counts as drawn when it differs from this at all.
constexpr uint32_t BACKDROP = 0xFF1E2846;

bool hasArt() {
    return std::filesystem::exists(Assets::dataFolder / "sheets/spriteSheet32.png") &&
           std::filesystem::exists(Assets::dataFolder / "sheets/animSheet32.png");
}

// How many pixels of the rectangle (pixels) differ from the backdrop.
int drawnPixels(const platform::BitmapData& frame, int x0, int y0, int w, int h) {
    int drawn = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (frame.getPixel32(x, y) != BACKDROP) ++drawn;
    return drawn;
}

// The level from its corner, unzoomed, written beside the test binary.
std::shared_ptr<platform::BitmapData> shoot(LevelPlayHost& host, int tilesWide, int tilesHigh,
                                            const std::string& file) {
    platform::Sprite& container = *host.container;
    // Undoes camera offset, zoom and fading, so tile (column, row) starts at pixel (column * 32,
    // row * 32). The old values are not put back.
    container.x = container.y = container.rotation = 0;
    container.scaleX = container.scaleY = container.alpha = 1;
    host.stage->display->x = host.stage->display->y = 0;
    auto frame = platform::renderToBitmap(container, tilesWide * 32, tilesHigh * 32, BACKDROP);
    if (frame) frame->savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/" + file);
    return frame;
}

class PartnerFrames : public testing::Test {
protected:
    void SetUp() override {
        if (!hasArt()) GTEST_SKIP() << "the sprite sheets are not built (target game_data)";
        Assets::init();
        Assets::decodeSpriteSheet();
    }
    // Googletest runs this even when SetUp skipped, so it may be called with nothing decoded.
    void TearDown() override { Assets::releaseSpriteSheet(); }
};

// The partner stands in its teal frame; after the meeting the hug's last frame fills the two tiles
// round the character's place.
TEST_F(PartnerFrames, ThePartnerAndTheHugAreDrawn) {
    PartnerLevel level({"########", "#P....R#", "########"}, 0,
                       stageNamed("puffet.base.PuffetStageDemoFinal"));
    ASSERT_TRUE(level.playedIn);
    const auto standing = shoot(level.host, 8, 3, "partner-frame.png");
    ASSERT_TRUE(standing);
    // The R is at column 6, row 1, so its tile starts at (192, 32); at least 151 of its 1024
    // pixels must be drawn.
    EXPECT_GT(drawnPixels(*standing, 6 * 32, 32, 32, 32), 150) << "the partner";
    EXPECT_GT(drawnPixels(*standing, 1 * 32, 32, 32, 32), 150) << "the character";

    level.hold({RIGHT});
    ASSERT_TRUE(stepUntil(level.runtime, [&] { return level.host.stage->won(); }));
    level.runtime.advance(1500);
    // The cast holds because the level was built on this very stage class.
    const auto& hug = static_cast<PuffetStageDemoFinal&>(*level.host.stage).hug;
    const auto met = shoot(level.host, 8, 3, "hug-frame.png");
    ASSERT_TRUE(met);
    EXPECT_GT(drawnPixels(*met, int(hug->x) + 8, int(hug->y) + 16, 48, 40), 600) << "the hug";
}

// The walker shows its single standing frame on the floor.
TEST_F(PartnerFrames, TheWalkerIsDrawn) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.play(asciiMap({"#####", "#.G.#", "#####"},
                       {{'#', "puffet.blocks.Wall"}, {'G', "puffet.players.PuffetGravityAffected"}}),
              "walker_frame");
    ASSERT_TRUE(stepUntil(runtime, [&] { return !host.stage->isPlayingIn; }));
    runtime.advance(500);
    const auto frame = shoot(host, 5, 3, "walker-frame.png");
    ASSERT_TRUE(frame);
    EXPECT_GT(drawnPixels(*frame, 2 * 32, 32, 32, 32), 150);
}

} // namespace
} // namespace puffet

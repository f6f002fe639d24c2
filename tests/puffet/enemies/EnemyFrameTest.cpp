/*
 * Renders a small level with its real art into a bitmap and counts the pixel columns that differ
 * from the backdrop, to show that pictures reach as far as the bodies they belong to. The sprite
 * sheet is decoded before the level is built and released afterwards. Without the art on disk the
 * test is skipped.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/enemies/Chaser.h"
#include "puffet/enemies/Puncher.h"
#include "puffet/enemies/Squisher.h"
#include "support/LevelPlayHost.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace puffet {
namespace {

constexpr uint32_t BACKDROP = 0xFF1E2846;
constexpr int T = 32;

bool hasArt() {
    return std::filesystem::exists(Assets::dataFolder / "sheets/spriteSheet32.png");
}

// Columns from x0 to x1 of tile row `row` that hold anything but the backdrop.
int drawnColumns(const platform::BitmapData& frame, int x0, int x1, int row) {
    int drawn = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = row * T; y < row * T + T; ++y)
            if (frame.getPixel32(x, y) != BACKDROP) {
                // One differing pixel is enough for a column, so a column counts once.
                ++drawn;
                break;
            }
    return drawn;
}

// A squisher's bar lying on the floor, a fist punching right and a chaser, drawn with their art: each
// picture covers the body it belongs to.
TEST(EnemyFrame, TheBarAndTheArmAreDrawnOverTheirBodies) {
    if (!hasArt()) GTEST_SKIP() << "the sprite sheets are not built (target game_data)";
    platform::Runtime runtime;
    Assets::init();
    Assets::decodeSpriteSheet();
    LevelPlayHost host(runtime, "");
    host.play(levelMapText(10, 6,
                           {{"puffet.enemies.Squisher", 4, 1},
                            {"puffet.blocks.Wall", 0, 2, 10, 1},
                            {"puffet.enemies.Puncher", 1, 3},
                            {"puffet.enemies.Chaser", 8, 4},
                            {"puffet.blocks.Wall", 0, 5, 10, 1},
                            {"puffet.players.Player", 9, 0}}),
              "enemy_frame");
    Assets::releaseSpriteSheet();
    runtime.advance(2000);
    // Index 2 is the puncher's place in the object list above; reordering that list breaks the
    // cast.
    auto* puncher = dynamic_cast<enemies::Puncher*>(host.stage->objArray[2].get());
    ASSERT_TRUE(puncher);
    puncher->respondString(39);
    runtime.advance(250);
    // Clears any scrolling, so that tile (x, y) lies at pixel (32x, 32y) of the frame.
    host.container->x = host.container->y = 0;
    host.stage->display->x = host.stage->display->y = 0;
    const auto frame = platform::renderToBitmap(*host.container, 10 * T, 6 * T, BACKDROP);
    frame->savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/enemies-frame.png");

    // The bar spans columns 2 to 6, 160 px, of which more than 152 must be drawn; the gap allows
    // for transparent edges.
    EXPECT_GT(drawnColumns(*frame, 2 * T, 7 * T, 1), 5 * T - 8) << "the bar along the floor";
    EXPECT_EQ(drawnColumns(*frame, 0, 2 * T, 1), 0);
    EXPECT_EQ(puncher->rect().width, 7 * T);
    EXPECT_GT(drawnColumns(*frame, 1 * T, 8 * T, 3), 7 * T - 8) << "the arm out to the chaser's column";
    // Nothing is drawn beyond the chaser's column, so the arm does not overshoot.
    EXPECT_EQ(drawnColumns(*frame, 9 * T, 10 * T, 3), 0);
    EXPECT_GT(drawnColumns(*frame, 8 * T, 9 * T, 4), T / 2) << "the chaser";
}

} // namespace
} // namespace puffet

#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/puzzles/Button.h"
#include "puffet/puzzles/Switch.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace puffet {
namespace {

constexpr uint32_t BACKDROP = 0xFF1E2846;

// A small level built with the real block art, on a level host of its own.
class ArtLevel : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Assets::dataFolder / "sheets/spriteSheet32.png"))
            GTEST_SKIP() << "the sprite sheets are not built (target game_data)";
    }
    void play(const std::string& mapText, const std::string& name) {
        Assets::init();
        Assets::decodeSpriteSheet();
        host.play(mapText, name);
        Assets::releaseSpriteSheet();
    }
    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
};

// Columns of the frame's row band that hold anything but the backdrop.
int drawnColumns(const platform::BitmapData& frame, int x0, int x1, int row) {
    int drawn = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = row * 32; y < row * 32 + 32; ++y)
            if (frame.getPixel32(x, y) != BACKDROP) {
                ++drawn;
                break;
            }
    return drawn;
}

// A three-tile piston pointing left, retracted into the tile right of it: only the last 5 px of its
// head show, at its rest rectangle's right edge; extended, it fills its three tiles.
TEST_F(ArtLevel, RetractedOnlyTheHeadsEdgeShows) {
    play(levelMapText(6, 4,
                      {{"puffet.puzzles.SwitchDown", 0, 0},
                       {"puffet.puzzles.PistonLeft", 1, 1, 3, 1},
                       {"puffet.players.Player", 5, 2},
                       {"puffet.blocks.Wall", 0, 3, 6, 1}}),
         "piston_frame");
    runtime.advance(2000);
    const auto render = [&](const char* name) {
        // The camera centres the level on the screen; the frame is of the level alone, from its corner.
        host.container->x = host.container->y = 0;
        host.stage->display->x = host.stage->display->y = 0;
        auto frame = platform::renderToBitmap(*host.container, 6 * 32, 3 * 32, BACKDROP);
        frame->savePNG(std::string(QUENDLE_TEST_BINARY_DIR) + "/" + name);
        return frame;
    };

    const auto retracted = render("piston-retracted.png");
    EXPECT_EQ(drawnColumns(*retracted, 32, 123, 1), 0);
    EXPECT_EQ(drawnColumns(*retracted, 123, 128, 1), 5);
    EXPECT_EQ(drawnColumns(*retracted, 128, 160, 1), 0) << "nothing shows in the tile it retracted into";

    auto control = std::dynamic_pointer_cast<puzzles::Switch>(host.stage->currentSwitch);
    ASSERT_TRUE(control);
    control->setSwitchState(true);
    runtime.advance(150);
    render("piston-extending.png");
    runtime.advance(500);
    const auto extended = render("piston-extended.png");
    EXPECT_EQ(drawnColumns(*extended, 32, 128, 1), 96);
    EXPECT_EQ(drawnColumns(*extended, 128, 160, 1), 0);
}

// The plain button and switch show the loose block's template: composed to their own tiles, not the
// whole template spilling over their neighbours.
TEST_F(ArtLevel, PlainControlsKeepToTheirTiles) {
    play(levelMapText(6, 4,
                      {{"puffet.puzzles.Button", 0, 0, 2, 1},
                       {"puffet.puzzles.Switch", 3, 0},
                       {"puffet.players.Player", 5, 2},
                       {"puffet.blocks.Wall", 0, 3, 6, 1}}),
         "plain_controls");
    int checked = 0;
    for (const auto& body : host.stage->objArray) {
        if (!dynamic_cast<puzzles::Button*>(body.get()) && !dynamic_cast<puzzles::Switch*>(body.get()))
            continue;
        const auto* picture = dynamic_cast<const zarn::rendering::AnimatedBitmap*>(body->sprite.get());
        ASSERT_NE(picture, nullptr) << body->className;
        for (const char* state : {"on", "off"}) {
            const auto& frame = picture->frames.at(state);
            EXPECT_EQ(frame->width(), int(body->rect().width)) << body->className << " " << state;
            EXPECT_EQ(frame->height(), int(body->rect().height)) << body->className << " " << state;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

} // namespace
} // namespace puffet

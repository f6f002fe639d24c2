#include "puffet/base/PuffetStageDemoFinal.h"

#include "../players/PartnerLevel.h"
#include "puffet/Assets.h"
#include "puffet/StageSizeManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace puffet {
namespace {

using namespace test;

// The character slides into its partner on the final stage: both vanish, the hug plays over the
// character's place for 1.1 s and stays on its last frame, the level counts as won, and the scene
// zooms out to 0.3 over ten seconds, fading from the sixth, with the world's background; no panel
// follows and nothing restarts.
TEST(PuffetStageDemoFinal, TheMeetingPlaysTheHugAndTheTenSecondZoom) {
    const auto background = std::make_shared<platform::Bitmap>();
    Assets::background = background;
    PartnerLevel level({"#######", "#P...R#", "#######"}, 0, stageNamed("puffet.base.PuffetStageDemoFinal"));
    ASSERT_TRUE(level.playedIn);
    auto* stage = dynamic_cast<PuffetStageDemoFinal*>(level.host.stage.get());
    ASSERT_TRUE(stage);
    const platform::Sprite& container = *level.host.container;
    ASSERT_DOUBLE_EQ(container.alpha, 1);

    level.hold({RIGHT});
    ASSERT_TRUE(stepUntil(level.runtime, [&] { return stage->won(); }));
    const int64_t met = level.runtime.now();
    const auto& hug = stage->hug;
    EXPECT_EQ(hug->parent, stage->display.get());
    EXPECT_EQ(stage->display->children().back(), hug) << "on top of the level";
    EXPECT_DOUBLE_EQ(hug->x, std::trunc(level.character->x()) - T / 2);
    EXPECT_DOUBLE_EQ(hug->y, std::trunc(level.character->y()) - T / 2);
    EXPECT_EQ(level.character->display->alpha, 0);
    EXPECT_EQ(level.partner->display->alpha, 0);
    EXPECT_FALSE(level.partner->collidable);
    ASSERT_EQ(level.host.records.size(), 1u);
    EXPECT_TRUE(level.host.records[0].completed);

    // The hug: a frame every 100 ms, the eleventh held.
    level.runtime.advance(550);
    EXPECT_EQ(hug->frame, 6);
    level.runtime.advance(1000);
    EXPECT_EQ(hug->frame, 12);
    EXPECT_EQ(hug->fInt, 0u) << "its timer has stopped";
    ASSERT_EQ(hug->numChildren(), 1);
    EXPECT_EQ(hug->getChildAt(0), hug->images[10]);

    // The zoom: not yet fading at five seconds, at its scale by ten, gone by sixteen.
    level.runtime.advance(met + 5000 - level.runtime.now());
    EXPECT_DOUBLE_EQ(container.alpha, 1);
    EXPECT_DOUBLE_EQ(background->alpha, 1);
    EXPECT_GT(container.scaleX, 0.3);
    level.runtime.advance(met + 10100 - level.runtime.now());
    EXPECT_DOUBLE_EQ(container.scaleX, 0.3);
    EXPECT_DOUBLE_EQ(container.scaleY, 0.3);
    EXPECT_DOUBLE_EQ(container.x, std::trunc(StageSizeManager::width() / 2.0));
    EXPECT_DOUBLE_EQ(container.y, std::trunc(StageSizeManager::height() / 2.0));
    EXPECT_GT(container.alpha, 0);
    EXPECT_LT(container.alpha, 1);
    level.runtime.advance(met + 16100 - level.runtime.now());
    EXPECT_DOUBLE_EQ(container.alpha, 0);
    EXPECT_DOUBLE_EQ(background->alpha, 0);
    level.runtime.advance(5000);
    EXPECT_TRUE(level.host.overlays.empty());
    EXPECT_EQ(level.host.restarts, 0);
    Assets::background = nullptr;
}

} // namespace
} // namespace puffet

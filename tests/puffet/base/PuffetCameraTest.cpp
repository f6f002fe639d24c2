#include "puffet/base/PuffetCamera.h"

#include "platform/Sprite.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"
#include "support/AsciiLevel.h"
#include "zarn2D/ZarnObj.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68;

// A camera on its own: a level of the given size on a 1024 by 768 screen, following a one-tile body.
struct CameraRig {
    CameraRig(int levelWidth, int levelHeight, int gravity = KEY_S) {
        PuffetKeyController::currentGravity = gravity;
        target.setRect({0, 0, 32, 32});
        camera.cameraContainer = &container;
        camera.cameraObject = &level;
        camera.cameraTarget = &target;
        camera.setStageBounds(1024, 768);
        camera.setLevelBounds(nullptr, {0, 0, double(levelWidth), double(levelHeight)});
    }
    ~CameraRig() { PuffetKeyController::currentGravity = 0; }

    // Puts the target's centre at (x, y).
    void centreTargetAt(double x, double y) {
        target.setX(x - 16);
        target.setY(y - 16);
    }
    // One update as the stage makes it.
    void update() {
        camera.followCameraTarget();
        camera.roundCameraPos();
    }

    PuffetCamera camera;
    platform::Sprite container, level;
    zarn::ZarnObj target;
};

// The goal stands still; the level covers a tenth of the way per update on whole pixels, so it comes
// to rest short of the goal once a tenth of what is left rounds away.
TEST(PuffetCamera, EasesATenthOfTheWayOnWholePixels) {
    for (const double way : {100.0, -100.0}) {
        CameraRig rig(4000, 4000);
        rig.level.x = rig.level.y = -1000;
        rig.centreTargetAt(1000 - way, 1000);
        std::vector<double> walked;
        for (int i = 0; i < 60; ++i) {
            rig.update();
            walked.push_back(rig.level.x + 1000);
        }
        EXPECT_DOUBLE_EQ(rig.camera.cameraMoveTargetPos.x, -1000 + way);
        EXPECT_EQ(rig.level.y, -1000);
        if (way > 0) {
            EXPECT_EQ(std::vector<double>(walked.begin(), walked.begin() + 5),
                      (std::vector<double>{10, 19, 27, 34, 41}));
            EXPECT_EQ(walked.back(), 96);
        } else {
            EXPECT_EQ(walked.back(), -95);
        }
    }
}

TEST(PuffetCamera, AGoalUnderAPixelAwayIsReachedExactly) {
    CameraRig rig(4000, 4000);
    rig.level.x = rig.level.y = -1000;
    rig.centreTargetAt(1000.6, 1000);
    rig.update();
    EXPECT_DOUBLE_EQ(rig.camera.cameraStepTargetPos.x, -1000.6);
}

// Looking ahead: the goal moves against the target's velocity by a quarter tile per pixel per frame.
TEST(PuffetCamera, LeadsTheTargetAlongItsMotion) {
    CameraRig rig(4000, 4000);
    rig.centreTargetAt(2000, 2000);
    rig.update();
    EXPECT_DOUBLE_EQ(rig.camera.cameraMoveTargetPos.x, -2000);
    rig.target.movementVector = {10, 0};
    rig.update();
    EXPECT_DOUBLE_EQ(rig.camera.cameraMoveTargetPos.x, -2080);
    EXPECT_DOUBLE_EQ(rig.camera.cameraMoveTargetPos.y, -2000);
    rig.target.movementVector = {0, -4};
    rig.camera.cameraScale = 2;
    rig.update();
    EXPECT_DOUBLE_EQ(rig.camera.cameraMoveTargetPos.y, -4000 + 64);
}

// A change of zoom scales the level and jumps to the new goal instead of easing there.
TEST(PuffetCamera, AChangeOfZoomJumps) {
    CameraRig rig(4000, 4000);
    rig.centreTargetAt(2000, 1500);
    rig.update();
    rig.camera.setScale(2);
    EXPECT_DOUBLE_EQ(rig.level.scaleX, 2);
    EXPECT_DOUBLE_EQ(rig.level.scaleY, 2);
    EXPECT_DOUBLE_EQ(rig.level.x, -4000);
    EXPECT_DOUBLE_EQ(rig.level.y, -3000);
}

struct ClampCase {
    const char* what;
    int levelWidth, levelHeight, gravity;
    double lowX, highX, lowY, highY; // where the goal may go
};

class CameraClamp : public testing::TestWithParam<ClampCase> {};

// The goal is held where the level's edges never come inside the screen; a level smaller than the view
// along an axis stays centred on it; on its side the world swaps the view's width and height.
TEST_P(CameraClamp, HoldsTheGoalInsideTheLevel) {
    const ClampCase& c = GetParam();
    CameraRig rig(c.levelWidth, c.levelHeight, c.gravity);
    for (const platform::Point far : {platform::Point{-1e5, -1e5}, platform::Point{1e5, 1e5}}) {
        const platform::Point held = rig.camera.clamp(far);
        EXPECT_DOUBLE_EQ(held.x, far.x < 0 ? c.lowX : c.highX);
        EXPECT_DOUBLE_EQ(held.y, far.y < 0 ? c.lowY : c.highY);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PuffetCamera, CameraClamp,
    testing::Values(ClampCase{"SmallLevelStaysCentred", 320, 256, KEY_S, -160, -160, -128, -128},
                    // The limits are cut toward 0.
                    ClampCase{"OddSmallLevelOnItsSide", 321, 257, KEY_D, -160, -160, -128, -128},
                    ClampCase{"WideLevelUpright", 2000, 400, KEY_S, -1488, -512, -200, -200},
                    ClampCase{"WideLevelUpsideDown", 2000, 400, KEY_W, -1488, -512, -200, -200},
                    ClampCase{"WideLevelOnItsSide", 2000, 400, KEY_A, -1616, -384, -200, -200},
                    ClampCase{"TallLevelOnItsSide", 500, 2000, KEY_D, -250, -250, -1488, -512}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PuffetCamera, ShakesOnlyWhenScreenShakeIsOn) {
    for (const bool on : {false, true}) {
        CameraRig rig(4000, 4000);
        Config::screenShake = on;
        rig.camera.shake = 3;
        double largest = 0;
        for (int i = 0; i < 50; ++i) {
            rig.level.x = rig.level.y = 0;
            rig.camera.addShake();
            largest = std::max({largest, std::abs(rig.level.x), std::abs(rig.level.y)});
        }
        EXPECT_EQ(largest > 0, on);
        EXPECT_LE(largest, 12);
    }
    Config::screenShake = true;
}

// ---- In a level -----------------------------------------------------------------------------------

// A 60 by 50 tile room, larger than the 1280 by 720 screen both ways.
std::vector<std::string> bigRoom() {
    std::vector<std::string> rows(50, "#" + std::string(58, '.') + "#");
    rows.front() = rows.back() = std::string(60, '#');
    rows[25][30] = 'P';
    return rows;
}

struct GravityCase {
    int gravity;
    double rotation; // the level container's angle with that gravity
};

class CameraInLevel : public testing::TestWithParam<GravityCase> {};

// Wherever the character goes, the screen shows only the level; in the middle of the room the screen's
// centre is the character's.
TEST_P(CameraInLevel, TheViewStaysInsideTheLevelWhicheverWayItIsTurned) {
    AsciiLevel level(bigRoom());
    PuffetStage& stage = level.stage();
    players::Player* player = level.player();
    ASSERT_TRUE(level.stepUntil([&] { return !stage.isPlayingIn; }));
    PuffetKeyController::currentGravity = GetParam().gravity;
    level.host.container->rotation = GetParam().rotation;
    const double width = level.runtime.stageWidth(), height = level.runtime.stageHeight();
    const platform::Rectangle& bounds = stage.bounds;
    const PuffetCamera& camera = stage.camera;

    for (const platform::Point spot :
         {platform::Point{32, 32}, platform::Point{bounds.width - 64, 32},
          platform::Point{32, bounds.height - 64}, platform::Point{bounds.width - 64, bounds.height - 64},
          platform::Point{30 * 32, 25 * 32}}) {
        player->setX(spot.x);
        player->setY(spot.y);
        level.runtime.advance(3000);
        for (const platform::Point corner : {platform::Point{0, 0}, platform::Point{width, 0},
                                             platform::Point{0, height}, platform::Point{width, height}}) {
            const platform::Point seen = stage.display->globalToLocal(corner);
            EXPECT_GE(seen.x, -1) << "at " << spot.x << ", " << spot.y;
            EXPECT_LE(seen.x, camera.levelWidth + 1) << "at " << spot.x << ", " << spot.y;
            EXPECT_GE(seen.y, -1) << "at " << spot.x << ", " << spot.y;
            EXPECT_LE(seen.y, camera.levelHeight + 1) << "at " << spot.x << ", " << spot.y;
        }
    }
    const platform::Point middle = stage.display->globalToLocal({width / 2, height / 2});
    EXPECT_NEAR(middle.x, player->x() + 16, 5);
    EXPECT_NEAR(middle.y, player->y() + 16, 5);
}

INSTANTIATE_TEST_SUITE_P(PuffetCamera, CameraInLevel,
                         testing::Values(GravityCase{KEY_S, 0}, GravityCase{KEY_A, -90},
                                         GravityCase{KEY_D, 90}, GravityCase{KEY_W, 180}),
                         [](const auto& info) { return "Gravity" + std::to_string(info.param.gravity); });

TEST(PuffetCamera, DoesNothingInALevelWithoutACharacter) {
    AsciiLevel level({"#####", "#...#", "#####"});
    PuffetStage& stage = level.stage();
    stage.resume(PuffetStage::PauseReason::Start);
    stage.display->x = stage.display->y = 7;
    stage.followCameraTarget();
    level.runtime.advance(500);
    EXPECT_EQ(stage.display->x, 7);
    EXPECT_EQ(stage.display->y, 7);
}

} // namespace
} // namespace puffet

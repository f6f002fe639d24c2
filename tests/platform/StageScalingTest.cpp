/*
 * Checks how StageScaling::fit turns a window size and a 1280 x 720 design area into a scale, an
 * offset and a stage size, and how toStage uses them to map window points back to the stage. A
 * table covers the scale modes with exact numbers, and a second loop tests the general bounds of
 * Extend.
 */
#include "platform/StageScaling.h"

#include <gtest/gtest.h>
#include <utility>

using namespace platform;

TEST(StageScaling, PointerPositionsConvertToStageCoordinatesForEachScaleMode) {
    struct Case {
        ScaleMode mode;
        int windowWidth, windowHeight;
        double scale, offsetX, offsetY;
        int stageWidth, stageHeight;
    };
    // At 1920 x 1200 the axes ask for scales 1.5 and 1.667. ShowAll takes the smaller: 720 * 1.5 =
    // 1080 leaves 120 pixels, 60 on each side. NoBorder takes the larger: 1280 * 1.667 = 2133.3
    // overhangs by 213.3, hence the offset of -106.7.
    const Case cases[] = {
        {ScaleMode::ShowAll, 1280, 720, 1, 0, 0, 1280, 720},
        {ScaleMode::ShowAll, 1920, 1200, 1.5, 0, 60, 1280, 720}, // bars above and below
        {ScaleMode::ShowAll, 1280, 1024, 1, 0, 152, 1280, 720},
        {ScaleMode::ShowAll, 1000, 720, 0.78125, 0, 78.75, 1280, 720},
        {ScaleMode::NoBorder, 1920, 1200, 1200.0 / 720, -106.66666666666669, 0, 1280, 720}, // sides cropped
        {ScaleMode::NoScale, 1366, 768, 1, 0, 0, 1366, 768},
        // Extend: the design area whole, the stage widened or heightened to the window's shape.
        {ScaleMode::Extend, 800, 600, 0.625, 0, 0, 1280, 960},
        {ScaleMode::Extend, 2560, 1080, 1.5, 0, 0, 1707, 720},
        {ScaleMode::Extend, 3840, 2160, 3, 0, 0, 1280, 720},
        {ScaleMode::Extend, 1366, 768, 768.0 / 720, 0, 0, 1281, 720}, // the part-pixel column hangs over
    };
    for (const Case& c : cases) {
        StageScaling s = StageScaling::fit(c.mode, c.windowWidth, c.windowHeight, 1280, 720);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
        EXPECT_DOUBLE_EQ(s.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(s.offsetY, c.offsetY);
        EXPECT_EQ(s.stageWidth, c.stageWidth);
        EXPECT_EQ(s.stageHeight, c.stageHeight);
        Point corner = s.toStage(c.offsetX + 1280 * c.scale, c.offsetY + 720 * c.scale);
        if (c.mode != ScaleMode::NoScale) {
            EXPECT_NEAR(corner.x, 1280, 1e-9);
            EXPECT_NEAR(corner.y, 720, 1e-9);
        }
    }
    // In Extend the stage's far corner is the window's: no bar, nothing cropped.
    for (auto [w, h] : {std::pair{800, 600}, {1200, 500}, {2560, 1080}, {1024, 768}}) {
        StageScaling s = StageScaling::fit(ScaleMode::Extend, w, h, 1280, 720);
        EXPECT_GE(s.stageWidth * s.scale, w - 1e-9) << w << "x" << h;
        EXPECT_GE(s.stageHeight * s.scale, h - 1e-9) << w << "x" << h;
        // With the checks above, this pins the stage to the smallest whole size that covers the
        // window: at 2560 wide and scale 1.5, 1706 columns reach 2559 and 1707 reach 2560.5.
        EXPECT_LT((s.stageWidth - 1) * s.scale, w) << w << "x" << h;
        EXPECT_LT((s.stageHeight - 1) * s.scale, h) << w << "x" << h;
        Point corner = s.toStage(w, h);
        EXPECT_NEAR(corner.x, s.stageWidth, 1);
        EXPECT_NEAR(corner.y, s.stageHeight, 1);
    }
    StageScaling letterbox = StageScaling::fit(ScaleMode::ShowAll, 1920, 1200, 1280, 720);
    // (960 / 1.5, (30 - 60) / 1.5) gives (640, -20): points in a bar are not clamped to the stage.
    Point p = letterbox.toStage(960, 30); // in the bar above the stage
    EXPECT_DOUBLE_EQ(p.x, 640);
    EXPECT_DOUBLE_EQ(p.y, -20);
}

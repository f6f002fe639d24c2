/*
 * Draws shapes and then asks which points they hit, how far their bounds reach and which colours
 * their triangles carry. The order of the triangles matters as well as their area, since later
 * ones lie over earlier ones. Each test builds its own Graphics, so no fill or line style carries
 * over between tests.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct HitCase {
    // Printed on failure, because all cases share one EXPECT line.
    const char* what;
    Point point;
    bool hits;
};

void expectHits(const Graphics& g, const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases)
        EXPECT_EQ(g.hitTest(c.point), c.hits) << c.what;
}

} // namespace

TEST(Graphics, FilledShapesHitOnlyTheirArea) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawCircle(50, 50, 10);
    g.drawRoundRect(100, 0, 40, 40, 20);
    g.endFill();
    // (56, 56) lies 8.5 from the circle's centre, within the radius of 10; (41, 41) lies 12.7
    // away, though still in the bounding box.
    expectHits(g, {{"circle centre", {50, 50}, true},
                   {"inside the circle's edge", {56, 56}, true},
                   {"circle's bounding-box corner", {41, 41}, false},
                   {"round rect middle", {120, 20}, true},
                   {"round rect corner cut", {101, 1}, false},
                   {"round rect straight edge", {101, 20}, true},
                   {"between the shapes", {80, 20}, false}});
}

TEST(Graphics, ConcavePathsFillOnlyInside) {
    Graphics g;
    g.beginFill(0x00FF00, 0.5);
    // An L: the notch at the top right stays empty.
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(10, 20);
    g.lineTo(30, 20);
    g.lineTo(30, 30);
    // The side back to (0, 0) is not drawn: a fill counts as closed without it.
    g.lineTo(0, 30);
    g.endFill();
    expectHits(g, {{"upright", {5, 5}, true}, {"foot", {25, 25}, true}, {"notch", {20, 10}, false}});
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(g.triangles().front().argb >> 24, 128u);
}

TEST(Graphics, LinesAreCentredOnTheirPath) {
    Graphics g;
    g.lineStyle(4, 0x0000FF);
    g.drawRect(10, 10, 20, 20);
    const Rectangle bounds = *g.bounds();
    EXPECT_NEAR(bounds.x, 8, 1e-6);
    EXPECT_NEAR(bounds.width, 24, 1e-6);
    expectHits(g, {{"on the top edge", {20, 9}, true}, {"inside an outline", {20, 20}, false}});

    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_FALSE(g.bounds());
    g.lineStyle(2, 0);
    g.moveTo(0, 0);
    g.lineTo(100, 100);
    // (50, 60) is about 7 from the diagonal, far more than the line's half width of 1.
    expectHits(g, {{"on the line", {50, 50}, true}, {"off the line", {50, 60}, false}});
}

TEST(Graphics, FillsLieBeneathTheirOutline) {
    Graphics g;
    // The line segments are given before endFill completes the fill, yet the fill's triangles must
    // still come first.
    g.lineStyle(2, 0x0000FF);
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(10, 10);
    g.endFill();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g.triangles().front().argb, 0xFFFF0000u); // the fill first
    EXPECT_EQ(g.triangles().back().argb, 0xFF0000FFu);  // the lines over it
}

TEST(Graphics, VersionChangesWithEveryDrawing) {
    Graphics g;
    // Versions are compared only for being different; nothing here relies on how they count.
    const uint64_t before = g.version();
    g.beginFill(0);
    g.drawRect(0, 0, 1, 1);
    const uint64_t drawn = g.version();
    EXPECT_NE(drawn, before);
    g.clear();
    EXPECT_NE(g.version(), drawn);
}

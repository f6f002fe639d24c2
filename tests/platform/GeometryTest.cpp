/*
 * Pins down the conventions of the geometry types with small worked figures. Rectangles exclude
 * their right and bottom edges, and matrix steps take effect in the order they are called, while a
 * colour transform's concat makes its argument act first. Transformed points are compared within a
 * tolerance because turning and inverting round; rectangles and packed colours must match exactly.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace platform;

namespace {
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}
} // namespace

TEST(Rectangle, EdgesIntersectionAndUnion) {
    const Rectangle r{10, 20, 30, 40};
    EXPECT_EQ(r.right(), 40);
    EXPECT_EQ(r.bottom(), 60);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_FALSE(r.contains(40, 30)); // right edge is outside
    EXPECT_FALSE(r.contains(20, 60));

    // r ends at (40, 60), so from (30, 50) only 10 by 10 is shared.
    EXPECT_EQ(r.intersection({30, 50, 100, 100}), (Rectangle{30, 50, 10, 10}));
    EXPECT_TRUE(r.intersects({39, 59, 5, 5}));
    EXPECT_FALSE(r.intersects({40, 20, 5, 5})); // touching edges do not overlap
    EXPECT_TRUE(r.intersection({100, 100, 5, 5}).isEmpty());

    EXPECT_EQ(r.unite({0, 0, 5, 5}), (Rectangle{0, 0, 40, 60}));
    // An empty rectangle adds nothing on either side; if its corner counted, r would be stretched
    // to the origin.
    EXPECT_EQ(r.unite({}), r);
    EXPECT_EQ(Rectangle{}.unite(r), r);
}

TEST(Matrix, StepsApplyAfterTheCurrentTransform) {
    Matrix m;
    m.scale(2, 3).translate(5, 7); // scale, then move
    // (1, 1) scales to (2, 3) and moves to (7, 10); moving first would give (12, 24).
    expectNear(m.transformPoint({1, 1}), {7, 10});

    Matrix r;
    r.translate(1, 0).rotate(std::numbers::pi / 2); // move, then turn a quarter clockwise (y down)
    expectNear(r.transformPoint({0, 0}), {0, 1});
    // A delta is a direction, so the move is left out; with it the result would be (0, 2).
    expectNear(r.deltaTransformPoint({1, 0}), {0, 1});

    Matrix first{2, 0, 0, 2, 1, 1}, then{1, 0, 0, 1, 10, 0};
    Matrix both = first;
    both.concat(then);
    // (3, 4) becomes (7, 9) and then (17, 9); the reverse order would give (27, 9).
    expectNear(both.transformPoint({3, 4}), then.transformPoint(first.transformPoint({3, 4})));
}

TEST(Matrix, InvertUndoesTheTransform) {
    Matrix m{1.5, 0.5, -0.25, 2, 30, -12};
    Matrix inv = m;
    inv.invert();
    expectNear(inv.transformPoint(m.transformPoint({7, -3})), {7, -3});

    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse and every entry, the
    // translation too, becomes zero.
    Matrix singular{1, 2, 2, 4, 5, 5};
    EXPECT_EQ(singular.invert(), (Matrix{0, 0, 0, 0, 0, 0}));
}

TEST(ColorTransform, ApplyClampsAndConcatAppliesInnerFirst) {
    ColorTransform half;
    half.redMultiplier = half.greenMultiplier = half.blueMultiplier = 0.5;
    half.alphaOffset = 100;
    // Red 255 halves to 127.5 and rounds up to 0x80.
    EXPECT_EQ(half.apply(0xC0FF8000), 0xFF804000u); // alpha 192 + 100 clamps at 255

    ColorTransform plus;
    plus.redOffset = 20;
    ColorTransform outer = half; // half after plus: (r + 20) / 2
    outer.concat(plus);
    // Red 100 + 20 halves to 60, which is 0x3C; halving first would give 70.
    EXPECT_EQ(outer.apply(0x00640000) & 0x00FF0000, 0x003C0000u);
    EXPECT_EQ(outer.apply(0x10203040), half.apply(plus.apply(0x10203040)));
}

TEST(ColorTransform, TintMovesColourTowardsTarget) {
    EXPECT_EQ(ColorTransform::tint(0xFF0000, 1).apply(0x80123456), 0x80FF0000u);
    EXPECT_EQ(ColorTransform::tint(0xFF0000, 0).apply(0x80123456), 0x80123456u);
    // Halfway from 0 to 255 is 127.5, rounded to 0x80, and the alpha stays as it was.
    EXPECT_EQ(ColorTransform::tint(0xFFFFFF, 0.5).apply(0xFF000000), 0xFF808080u);
    EXPECT_TRUE(ColorTransform::tint(0x123456, 0).isIdentity());
}

/*
 * Small display trees are built here to check child order, parent links, stage hooks, coordinate
 * conversion, bounds and resizing. Parents share ownership of their children, while a child's link
 * to its parent must be cleared on removal and when the parent dies. Positions, rotation and scale
 * set on a node feed both the point conversions and the measured bounds, and setting a size works
 * back from those bounds to a scale. The nine-slice test differs: there a new size changes the
 * drawn size and leaves the scale alone.
 */
#include "platform/Bitmap.h"
#include "platform/NineSliceBitmap.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<Sprite> named(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// Joins the child names from index 0 upwards; with one-letter names, a character's place in the
// string is the child's index.
std::string order(const Sprite& parent) {
    std::string names;
    for (const auto& child : parent.children())
        names += child->name;
    return names;
}

// A bitmap with its top left corner at its own origin; fractions of a size are cut off.
std::shared_ptr<Bitmap> box(double w, double h) {
    return std::make_shared<Bitmap>(std::make_shared<BitmapData>(int(w), int(h)));
}

// The tolerance absorbs the rounding of sines and cosines in turned boxes.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

// Counts the hook calls, so leaving and rejoining the stage can be told from not being touched at
// all.
struct StageWatcher : Sprite {
    int added = 0, removed = 0;
    void _addedToStage() override { ++added; }
    void _removedFromStage() override { ++removed; }
};

} // namespace

TEST(DisplayTree, ChildOrderOperations) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(order(*root), "cab");
    // An index equal to the child count is allowed and appends.
    root->addChildAt(d, 3);
    EXPECT_EQ(order(*root), "cabd");
    // The index is the final place, counted once the child is taken out: "cabd" becomes "abd",
    // then c goes in at 3.
    root->setChildIndex(*c, 3);
    EXPECT_EQ(order(*root), "abdc");
    root->addChild(a); // already a child: moves to the top
    EXPECT_EQ(order(*root), "bdca");
    EXPECT_EQ(root->getChildIndex(*d), 1);
    EXPECT_EQ(root->getChildAt(2), c);
    EXPECT_EQ(root->getChildByName("a"), a);
    EXPECT_EQ(root->getChildByName("zz"), nullptr);
    EXPECT_EQ(root->removeChildAt(0), b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(root->removeChild(*a), a);
    EXPECT_EQ(order(*root), "dc");
    EXPECT_EQ(root->numChildren(), 2);

    root->addChild(a);
    root->addChild(b);
    // Both ends are included: from "dcab" this takes out c and a.
    root->removeChildren(1, 2);
    EXPECT_EQ(order(*root), "db");
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(d->parent, nullptr);
}

TEST(DisplayTree, ReparentingAndContains) {
    auto root = named("root"), left = named("left"), right = named("right"), leaf = named("leaf");
    root->addChild(left);
    root->addChild(right);
    left->addChild(leaf);
    EXPECT_TRUE(root->contains(leaf.get()));
    // A node counts as containing itself.
    EXPECT_TRUE(left->contains(left.get()));
    EXPECT_FALSE(right->contains(leaf.get()));
    // Adding to a new parent also takes the leaf out of the old one.
    right->addChild(leaf);
    EXPECT_EQ(left->numChildren(), 0);
    EXPECT_EQ(leaf->parent, right.get());
    EXPECT_TRUE(right->contains(leaf.get()));
}

TEST(DisplayTree, BadRequestsThrow) {
    auto root = named("root"), child = named("child"), stranger = named("stranger");
    root->addChild(child);
    // With one child, index 1 would append; 2 leaves a gap.
    EXPECT_THROW(root->addChildAt(stranger, 2), std::out_of_range);
    EXPECT_THROW(root->getChildAt(1), std::out_of_range);
    EXPECT_THROW(root->removeChildAt(-1), std::out_of_range);
    // Moving a child adds no slot, so the last valid index is 0 here, where addChildAt would
    // accept 1.
    EXPECT_THROW(root->setChildIndex(*child, 1), std::out_of_range);
    EXPECT_THROW(root->removeChild(*stranger), std::invalid_argument);
    EXPECT_THROW(root->getChildIndex(*stranger), std::invalid_argument);
    EXPECT_THROW(child->addChild(root), std::invalid_argument); // a cycle
    EXPECT_THROW(root->addChild(root), std::invalid_argument);
    // The failed calls must leave the tree as it was.
    EXPECT_EQ(root->numChildren(), 1);
}

TEST(DisplayTree, StageHooksReachWholeSubtrees) {
    auto stage = Sprite::createStage();
    auto holder = named("holder");
    auto watcher = std::make_shared<StageWatcher>();
    holder->addChild(watcher);
    EXPECT_EQ(watcher->added, 0); // not on the stage yet
    // The watcher is a grandchild of the stage, so the hook has to travel down through holder.
    stage->addChild(holder);
    EXPECT_EQ(watcher->added, 1);
    EXPECT_EQ(watcher->stage(), stage.get());
    auto other = named("other");
    stage->addChild(other);
    other->addChild(holder); // moving within the stage: leaves and joins again
    EXPECT_EQ(watcher->removed, 1);
    EXPECT_EQ(watcher->added, 2);
    // Removing an ancestor two levels above the watcher still reaches it and clears its stage.
    stage->removeChild(*other);
    EXPECT_EQ(watcher->removed, 2);
    EXPECT_EQ(watcher->stage(), nullptr);
}

TEST(DisplayTree, TransformsConvertBothWays) {
    auto root = named("root");
    auto parent = named("parent");
    parent->x = 100;
    parent->y = 50;
    parent->rotation = 90;
    // Unequal scales expose the order of the steps: turning before scaling would put the child's
    // origin at y 80 instead of 70.
    parent->scaleX = 2;
    parent->scaleY = 3;
    auto child = named("child");
    child->x = 10;
    child->y = 0;
    root->addChild(parent);
    parent->addChild(child);
    // (0, 0) of the child is (10, 0) in the parent: scaled to (20, 0), turned to (0, 20).
    const Point global = child->localToGlobal({0, 0});
    EXPECT_NEAR(global.x, 100, 1e-9);
    EXPECT_NEAR(global.y, 70, 1e-9);
    // Undone in reverse: less the parent's position (3, 24), turned back (24, -3), unscaled (12,
    // -1), less the child's x of 10 gives (2, -1).
    const Point back = child->globalToLocal({103, 74});
    EXPECT_NEAR(back.x, 2, 1e-9);
    EXPECT_NEAR(back.y, -1, 1e-9);
    const Point roundTrip = parent->globalToLocal(parent->localToGlobal({3.5, -7.25}));
    EXPECT_NEAR(roundTrip.x, 3.5, 1e-9);
    EXPECT_NEAR(roundTrip.y, -7.25, 1e-9);
}

TEST(DisplayTree, BoundsInAnySpace) {
    auto root = named("root");
    auto holder = named("holder");
    holder->x = 10;
    holder->y = 20;
    auto image = box(40, 20);
    image->rotation = 90;
    image->x = 5;
    holder->addChild(image);
    root->addChild(holder);
    // Turned a quarter: 20 wide and 40 high, to the left of its origin.
    expectRect(image->getBounds(holder.get()), -15, 0, 20, 40);
    // Null asks for global coordinates, so holder's (10, 20) is added to the box at (-15, 0).
    expectRect(image->getBounds(nullptr), -5, 20, 20, 40);
    expectRect(holder->getBounds(holder.get()), -15, 0, 20, 40);
    // In its own space the image ignores its own position and rotation.
    expectRect(image->getBounds(image.get()), 0, 0, 40, 20);
    // Width and height are measured after rotation, so the 40 x 20 image is 20 wide.
    EXPECT_NEAR(image->width(), 20, 1e-9);
    EXPECT_NEAR(holder->height(), 40, 1e-9);

    auto empty = named("empty");
    empty->x = 7;
    root->addChild(empty);
    // Without content the bounds shrink to the node's origin, seen from the space asked for.
    expectRect(empty->getBounds(root.get()), 7, 0, 0, 0);

    // A scroll rectangle measures as itself, wherever the content lies.
    auto window = named("window");
    window->addChild(box(100, 100));
    window->scrollRect = Rectangle{30, 30, 20, 10};
    EXPECT_NEAR(window->width(), 20, 1e-9);
    EXPECT_NEAR(window->height(), 10, 1e-9);
    const Point origin = window->globalToLocal({0, 0});
    EXPECT_NEAR(origin.x, 30, 1e-9); // content point (30, 30) shows at the origin
}

TEST(DisplayTree, SettingSizeRescales) {
    auto image = box(40, 20);
    image->setWidth(80);
    image->setHeight(10);
    EXPECT_NEAR(image->scaleX, 2, 1e-9);
    EXPECT_NEAR(image->scaleY, 0.5, 1e-9);
    image->scaleX = -1; // mirrored stays mirrored
    // The sign of the scale is kept and its size changes by 20 / 40, giving -0.5.
    image->setWidth(20);
    EXPECT_NEAR(image->scaleX, -0.5, 1e-9);
    EXPECT_NEAR(image->width(), 20, 1e-9);

    auto turned = box(40, 20);
    turned->rotation = 30;
    // Turned by 30 degrees, the box is about 34.6 + 10 = 44.6 wide, and the 10 comes from its
    // height. Multiplying scaleX alone by 60 / 44.6 would reach about 56.6, so a plain ratio is
    // not enough.
    turned->setWidth(60);
    EXPECT_NEAR(turned->width(), 60, 1e-9);

    auto sprite = named("sprite");
    // A width of zero gives no ratio to scale by, so the scale must stay at 1.
    sprite->setWidth(50); // nothing to scale
    EXPECT_EQ(sprite->scaleX, 1);
}

TEST(DisplayTree, ChildrenOutliveTheirParent) {
    auto child = named("child");
    {
        // The parent's last owner goes at the end of this block while the child lives on. Its
        // parent link must be cleared by then, or the later addChild would follow a dangling
        // pointer.
        auto parent = named("parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent, nullptr);
    auto next = named("next");
    next->addChild(child);
    EXPECT_EQ(child->parent, next.get());
}

TEST(DisplayTree, NineSliceKeepsItsCornersAndItsOwnCopy) {
    auto source = std::make_shared<BitmapData>(64, 64, true, 0xFF0000FF);
    NineSliceBitmap slices(source, Rectangle{16, 16, 32, 32});
    EXPECT_DOUBLE_EQ(slices.width(), 64);
    // The centre is 32 of the 64 pixels, so the borders need 32 and a height of 10 is raised to
    // that.
    slices.setSize(128, 10); // never below the source minus its centre
    EXPECT_DOUBLE_EQ(slices.width(), 128);
    EXPECT_DOUBLE_EQ(slices.height(), 32);
    slices.setWidth(200);
    EXPECT_DOUBLE_EQ(slices.drawnWidth(), 200);
    // Resizing stretches the slices and does not touch the scale, which would distort the corners.
    EXPECT_DOUBLE_EQ(slices.scaleX, 1);
    // Repainting the source afterwards must not show in the slices, which hold their own pixels.
    source->fillRect(source->rect(), 0xFFFF0000);
    EXPECT_EQ(slices.bitmapData()->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_NE(slices.bitmapData(), source);
}

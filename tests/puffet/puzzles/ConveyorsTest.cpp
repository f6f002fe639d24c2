/*
 * Checks how the catalogue builds the conveyors, how they drive the character, what they do to
 * loose blocks, and how their animated picture is cut and played. CorridorLevel steps a bare
 * walled level frame by frame to measure speed, while ConveyorRoom plays a stage through key
 * presses and counts playerhit broadcasts as hard landings. The picture tests need no level: they
 * give a conveyor a rectangle, call initGfx() and then one of the getFrames methods, and read the
 * resulting sprite.
 */
#include "WalledLevel.h"
#include "platform/Runtime.h"
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/players/Player.h"
#include "puffet/puzzles/Conveyor.h"
#include "puffet/puzzles/ConveyorRight.h"
#include "puffet/puzzles/ConveyorUp.h"
#include "support/LevelPlayHost.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace puffet {
namespace {

constexpr double T = 32;
constexpr int LEFT = 37, RIGHT = 39, DOWN = 40;

using testing::WalledLevel;

struct BodyCase {
    const char* type;
    const char* tag;
    zarn::ObjType stored;
    zarn::ColType collision;
    const char* art;
    bool drives;
};

TEST(ConveyorsTest, HaveTheirKindAndArt) {
    using zarn::ColType;
    using zarn::ObjType;
    const BodyCase cases[] = {
        {"puffet.puzzles.Conveyor", "conveyor", ObjType::STATIC, ColType::STICKY, "FourDir", false},
        {"puffet.puzzles.ConveyorUp", "conveyorup", ObjType::FIELD, ColType::FIELD_WITHIN, "ConveyorUp",
         true},
        {"puffet.puzzles.ConveyorDown", "conveyordown", ObjType::FIELD, ColType::FIELD_WITHIN, "ConveyorDown",
         true},
        {"puffet.puzzles.ConveyorLeft", "conveyorleft", ObjType::FIELD, ColType::FIELD_WITHIN, "ConveyorLeft",
         true},
        {"puffet.puzzles.ConveyorRight", "conveyorright", ObjType::FIELD, ColType::FIELD_WITHIN,
         "ConveyorRight", true},
    };
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.type);
        const auto body = std::dynamic_pointer_cast<PuffetBlock>(registry.create(c.type, {}));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->refs, std::vector<std::string>{c.tag});
        EXPECT_EQ(body->_objType, c.stored);
        EXPECT_EQ(body->colType(), c.collision);
        EXPECT_EQ(body->spriteName, c.art);
        EXPECT_EQ(body->affectors.size(), c.drives ? 1u : 0u);
    }
}

// A corridor 10 tiles wide, one tile high inside, with a conveyor driving right over (3, 1) to (5, 1).
struct CorridorLevel : WalledLevel {
    // The walls take columns 0 and 9, so the character moves between columns 1 and 8, and in a
    // corridor one tile high it can only slide sideways.
    explicit CorridorLevel(int playerX) : WalledLevel(10, 3) {
        add("puffet.puzzles.ConveyorRight", 3, 1, 3, 1);
        player = add("puffet.players.Player", playerX, 1);
        start();
        settle();
    }
    std::shared_ptr<zarn::ZarnObj> player;
};

TEST(ConveyorsTest, ACharacterWhollyInsideIsDrivenTheConveyorsWayAndLeavesAtFullSpeed) {
    struct Case {
        int playerX, key;
        // In tiles. Both cases end at column 8; for the second this is also where it began, so the
        // speed measured below is what shows that it went in and came back.
        double restX;
    };
    const Case cases[] = {
        {1, RIGHT, 8}, // along its way: through and on to the wall
        {8, LEFT, 8},  // against it: turned round inside and back out of the right end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CorridorLevel level(c.playerX);
        level.press(c.key);
        double fastest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            level.steps(1);
            // The conveyor covers columns 3 to 5 and so ends at 6 T. Only speed beyond that edge
            // is taken, and the leftward run of the second case has a negative speed, which cannot
            // lift a maximum that starts at 0.
            if (level.player->x() > 6 * T) fastest = std::max(fastest, level.player->trueVector.x);
        }
        EXPECT_DOUBLE_EQ(level.player->x(), c.restX * T);
        EXPECT_NEAR(fastest, 0.4 * T, 1e-9) << "out of the far end at the slide's cap";
    }
}

// A walled room played through the key router, counting the character's hard landings.
struct ConveyorRoom {
    ConveyorRoom(int w, int h, const PlacedObject& conveyor, int playerX, int playerY) {
        host.play(levelMapText(w, h,
                               {{"puffet.blocks.Wall", 0, 0, w, 1},
                                {"puffet.blocks.Wall", 0, h - 1, w, 1},
                                {"puffet.blocks.Wall", 0, 1, 1, h - 2},
                                {"puffet.blocks.Wall", w - 1, 1, 1, h - 2},
                                conveyor,
                                {"puffet.players.Player", playerX, playerY}}),
                  "conveyor_room");
        runtime.advance(1500);
        player = dynamic_cast<players::Player*>(host.stage->cameraTarget.get());
        zarn::EventManager::listen(
            nullptr, "playerhit",
            zarn::EventHandler::named(this, "hits", [this](zarn::BroadcastEvent&) { ++hits; }));
    }
    // The key, then play until the character has come to rest for good.
    void slide(int key) {
        host.press(key);
        ASSERT_TRUE(stepUntil(runtime, [&] { return player->atRest; }, 3000));
        // Half a second more, in which a conveyor that wrongly drove a landed character would move
        // it off the tile the case expects.
        runtime.advance(500);
    }

    platform::Runtime runtime;
    LevelPlayHost host{runtime, ""};
    players::Player* player = nullptr;
    int hits = 0;
};

TEST(ConveyorsTest, OnlyTheLastSlidesAxisIsDrivenAfterALanding) {
    struct Case {
        const char* what;
        int w, h;
        PlacedObject conveyor;
        int playerX, playerY;
        std::vector<int> keys;
        double restX, restY; // tiles
        int hits;
    };
    // In the first case the character lands at (2, 3) on the conveyor; driving it would take it to
    // column 5. In the second it lands at (1, 1), and driving would take it down to row 4. The
    // third adds a LEFT along the conveyor, so the slide is turned round and ends at column 5.
    // That makes two hits, one for the fall and one for the wall; the turn counts for none.
    const Case cases[] = {
        {"down onto a conveyor driving right: left where it lands",
         7, 5, {"puffet.puzzles.ConveyorRight", 1, 3, 3, 1}, 2, 1, {DOWN}, 2, 3, 1},
        {"left into a conveyor driving down: left where it lands",
         7, 6, {"puffet.puzzles.ConveyorDown", 1, 1, 1, 3}, 5, 1, {LEFT}, 1, 1, 1},
        {"then left along the conveyor: driven right to the wall",
         7, 5, {"puffet.puzzles.ConveyorRight", 1, 3, 3, 1}, 2, 1, {DOWN, LEFT}, 5, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConveyorRoom room(c.w, c.h, c.conveyor, c.playerX, c.playerY);
        ASSERT_TRUE(room.player);
        for (int key : c.keys)
            room.slide(key);
        EXPECT_DOUBLE_EQ(room.player->x(), c.restX * T);
        EXPECT_DOUBLE_EQ(room.player->y(), c.restY * T);
        EXPECT_EQ(room.hits, c.hits);
    }
}

TEST(ConveyorsTest, BlocksAndThePlainConveyorAreLeftAlone) {
    // Inside the walls lie columns 1 to 6 and rows 1 and 2. Both conveyors are in row 2, with a
    // loose block in the row above each.
    WalledLevel level(8, 4);
    level.add("puffet.puzzles.ConveyorRight", 1, 2, 3, 1);
    level.add("puffet.puzzles.Conveyor", 5, 2);
    auto block = level.add("puffet.blocks.FourDir", 2, 1);
    auto onPlain = level.add("puffet.blocks.FourDir", 5, 1);
    level.start();
    level.settle();
    EXPECT_DOUBLE_EQ(block->x(), 2 * T);
    EXPECT_DOUBLE_EQ(block->y(), 2 * T) << "a block passes through a working conveyor";
    EXPECT_DOUBLE_EQ(onPlain->y(), 1 * T) << "the plain conveyor is a wall";
}

// A cell whose tile (c, r) is filled with the colour 0xFF000000 + 16 * c + r.
std::shared_ptr<platform::BitmapData> numberedCell() {
    auto cell = std::make_shared<platform::BitmapData>(int(4 * T), int(4 * T));
    // With c and r below 4 the number is at most 16 * 3 + 3 = 51, so it fits in the lowest byte,
    // and the full alpha sets a copied tile apart from an untouched one.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cell->fillRect({c * T, r * T, T, T}, 0xFF000000u + uint32_t(16 * c + r));
    return cell;
}

// The cell tile shown at tile (i, j) of a frame, as 16 * column + row; -1 for a transparent tile.
int tileAt(const platform::BitmapData& frame, int i, int j) {
    const uint32_t pixel = frame.getPixel32(int(i * T + 5), int(j * T + 5));
    return pixel >> 24 ? int(pixel & 0xFF) : -1;
}

TEST(ConveyorsTest, FramesAreCutFromTheCellByLayoutAndShape) {
    struct Case {
        const char* what;
        bool vertical;
        int w, h;
        int frame;                 // 1 to 4
        std::vector<int> expected; // tiles along the strip, as tileAt gives them
    };
    // A vertical layout takes column frame - 1 of the cell and a horizontal one row frame - 1.
    // Along the other axis index 0 is the lone tile, 1 the first of a strip, 2 those between and 3
    // the last. So frame 2 of a strip four tiles high reads column 1, rows 1, 2, 2, 3. The two by
    // two shape gets nothing drawn at the tiles sampled.
    const Case cases[] = {
        {"vertical single", true, 1, 1, 3, {16 * 2 + 0}},
        {"horizontal single", false, 1, 1, 3, {16 * 0 + 2}},
        {"vertical strip", true, 1, 4, 2, {16 * 1 + 1, 16 * 1 + 2, 16 * 1 + 2, 16 * 1 + 3}},
        {"horizontal strip", false, 3, 1, 4, {16 * 1 + 3, 16 * 2 + 3, 16 * 3 + 3}},
        {"two by two", false, 2, 2, 1, {-1, -1}},
    };
    const auto cell = numberedCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        puzzles::ConveyorUp conveyor;
        conveyor.setRect({0, 0, c.w * T, c.h * T});
        conveyor.initGfx();
        if (c.vertical)
            conveyor.getFramesVert("", cell.get());
        else
            conveyor.getFramesHorz("", cell.get());
        auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(conveyor.sprite.get());
        ASSERT_TRUE(picture);
        const auto& frame = *picture->frames.at("frame" + std::to_string(c.frame));
        std::vector<int> along;
        // A shape one tile wide is read down its column. Others are read to the right, which in
        // the two by two case becomes the diagonal (0, 0), (1, 1).
        for (int k = 0; k < int(c.expected.size()); ++k)
            along.push_back(c.w == 1 ? tileAt(frame, 0, k) : tileAt(frame, k, k * (c.h - 1)));
        EXPECT_EQ(along, c.expected);
    }
}

TEST(ConveyorsTest, ThePictureStepsThroughItsFourFramesEveryThirdDisplayFrame) {
    platform::Runtime runtime;
    puzzles::ConveyorRight conveyor;
    conveyor.setRect({0, 0, T, T});
    conveyor.initGfx();
    conveyor.getFramesHorz("", numberedCell().get());
    auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(conveyor.sprite.get());
    ASSERT_TRUE(picture && picture->playing);
    std::vector<std::string> shown;
    for (int step = 0; step < 12; ++step) {
        runtime.step();
        // Finds the name of the picture on show by identity and notes it only when it differs from
        // the last one noted.
        for (const auto& [name, image] : picture->frames)
            if (image == picture->bitmapData && (shown.empty() || shown.back() != name))
                shown.push_back(name);
    }
    // Twelve steps at three for each picture make four changes, which lead back to frame1.
    EXPECT_EQ(shown, (std::vector<std::string>{"frame1", "frame2", "frame3", "frame4", "frame1"}));
}

} // namespace
} // namespace puffet

#include "levelcheck/LevelSession.h"
#include "support/AsciiMap.h"

#include <gtest/gtest.h>

namespace levelcheck {
namespace {

bool names(const std::string& state, const std::string& part) {
    return state.find(part) != std::string::npos;
}

// 0 #######
// 1 #P#.k.#   a key above its door, and a block solid only under gravity S
// 2 ###...#
// 3 ###.d.#
// 4 #o#####
TEST(LevelSessionState, NamesTheDoorsStillShutAndTheOpenGravitySwitchedBlocks) {
    const std::string map = asciiMap({"#######", "#P#...#", "###.k.#", "###.d.#", "#o#####"},
                                     {{'#', "puffet.blocks.Wall"},
                                      {'P', "puffet.players.Player"},
                                      {'k', "puffet.puzzles.Key"},
                                      {'d', "puffet.puzzles.Door"},
                                      {'o', "puffet.puzzles.VisOnDown"}});
    LevelSession session(map, {});
    ASSERT_EQ(session.start(), Outcome::Settled);
    const std::string shut = session.describeState();
    EXPECT_TRUE(names(shut, "Door 128,96;")) << shut;
    EXPECT_TRUE(names(shut, "VisOnDown 32,128;")) << shut;

    ASSERT_EQ(session.press(KEY_W), Outcome::Settled); // the key to the ceiling
    const std::string turned = session.describeState();
    EXPECT_TRUE(names(turned, "VisOnDown 32,128 open;")) << turned;
    EXPECT_TRUE(names(turned, "Door 128,96;")) << turned;

    ASSERT_EQ(session.press(KEY_W), Outcome::Settled); // and back down into the door
    const std::string opened = session.describeState();
    EXPECT_FALSE(names(opened, "Door")) << opened;
    EXPECT_FALSE(names(opened, "Key")) << opened;
}

} // namespace
} // namespace levelcheck

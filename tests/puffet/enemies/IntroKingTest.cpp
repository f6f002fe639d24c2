/*
 * Plays a walled room with a king in it and checks that a fall kills him and, after a delay, wins
 * the level, while a king with nowhere to fall changes nothing. The room is built as map text and
 * run on the runtime's own clock, and a win shows as an entry in the host's records.
 */
#include "puffet/enemies/IntroKing.h"

#include "support/LevelPlayHost.h"

#include <gtest/gtest.h>

namespace {

// A room five tiles wide; the king stands at (2, row), the character in the corner.
std::string kingRoom(int kingRow) {
    // Takes tiles and writes pixels: a width of 5 becomes 160.
    const auto object = [](const char* type, int x, int y, int w, int h) {
        return std::string("<object type=\"") + type + "\" x=\"" + std::to_string(x * 32) + "\" y=\"" +
               std::to_string(y * 32) + "\" width=\"" + std::to_string(w * 32) + "\" height=\"" +
               std::to_string(h * 32) + "\"/>";
    };
    return "<map orientation=\"orthogonal\" width=\"5\" height=\"5\" tilewidth=\"32\" tileheight=\"32\">"
           "<objectgroup name=\"Object Layer 1\">" +
           object("puffet.blocks.Wall", 0, 0, 5, 1) + object("puffet.blocks.Wall", 0, 4, 5, 1) +
           object("puffet.blocks.Wall", 0, 1, 1, 3) + object("puffet.blocks.Wall", 4, 1, 1, 3) +
           object("puffet.players.Player", 1, 3, 1, 1) +
           object("puffet.enemies.IntroKing", 2, kingRow, 1, 1) + "</objectgroup></map>";
}

std::shared_ptr<puffet::enemies::IntroKing> king(const puffet::PuffetStage& stage) {
    for (const auto& body : stage.objArray)
        if (auto found = std::dynamic_pointer_cast<puffet::enemies::IntroKing>(body)) return found;
    return nullptr;
}

TEST(IntroKingTest, AFallFromItsRowWinsTheLevelFiveSecondsAfterItDies) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    // The floor is row 4, so a king placed in row 1 drops to row 3.
    host.play(kingRoom(1), "world1_level01");
    const auto body = king(*host.stage);
    ASSERT_TRUE(body);
    int64_t diedAt = -1;
    // The frame cap ends the loop if the king never dies; diedAt then stays -1 and the assertion
    // below reports it.
    for (int frame = 0; frame < 300 && diedAt < 0; ++frame) {
        runtime.step();
        if (body->spriteName == puffet::enemies::IntroKing::DEAD) diedAt = runtime.now();
    }
    ASSERT_GE(diedAt, 0) << "landing a row lower kills the king";
    // The two advances bracket the delay: no record 100 ms before it ends, one record 100 ms
    // after.
    runtime.advance(puffet::enemies::IntroKing::WIN_DELAY_MS - 100);
    EXPECT_TRUE(host.records.empty());
    runtime.advance(200);
    EXPECT_EQ(host.records.size(), 1u) << "the level is won";
}

TEST(IntroKingTest, AKingThatStaysOnItsRowNeverEndsTheLevel) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.play(kingRoom(3), "world1_level01");
    const auto body = king(*host.stage);
    ASSERT_TRUE(body);
    // Longer than the five-second delay, so a win set off at the start would show.
    runtime.advance(8000);
    EXPECT_NE(body->spriteName, puffet::enemies::IntroKing::DEAD);
    EXPECT_TRUE(host.records.empty());
}

} // namespace

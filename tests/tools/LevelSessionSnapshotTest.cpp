#include "levelcheck/LevelSearch.h"
#include "levelcheck/LevelSession.h"
#include "support/AsciiMap.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace levelcheck {
namespace {

// What the characters of the maps below stand for.
const std::map<char, std::string> LEGEND = {{'#', "puffet.blocks.Wall"},
                                            {'P', "puffet.players.Player"},
                                            {'R', "puffet.players.PlayerReversed"},
                                            {'G', "puffet.players.PuffetGravityAffected"},
                                            {'B', "puffet.blocks.FourDir"},
                                            {'*', "puffet.puzzles.Star"},
                                            {'E', "puffet.puzzles.Exit"},
                                            {'L', "puffet.enemies.LaserRight"},
                                            {'C', "puffet.enemies.Chaser"},
                                            {'x', "puffet.blocks.SpikesUp"}};

// 0 #######
// 1 #P...*#   an egg that fades when taken, a laser, a chaser that aims at the character and falls the
// 2 #L..C.#   way it faces, spikes, a block and the exit
// 3 #*x.BE#
// 4 #######
const std::string MAP = asciiMap({"#######", "#P...*#", "#L..C.#", "#*x.BE#", "#######"}, LEGEND);

// The mirrored partner (here Puffet's, on an even level) beside spikes it can be slid onto, an egg and
// the exit; and the same room with the walking character and a block instead.
const std::string PARTNER_MAP =
    asciiMap({"########", "#P....*#", "#..x...#", "#.....R#", "#E.....#", "########"}, LEGEND);
const std::string WALKER_MAP =
    asciiMap({"########", "#G....*#", "#..x...#", "#..B...#", "#E.....#", "########"}, LEGEND);

// What each key of the sequence leaves, from the moment on.
std::vector<std::string> play(LevelSession& session, const std::vector<int>& keys) {
    std::vector<std::string> states;
    for (int key : keys) {
        session.press(key);
        states.push_back(session.describeState());
    }
    return states;
}

class LevelSessionSnapshot : public testing::TestWithParam<const std::string*> {};

TEST_P(LevelSessionSnapshot, APutBackWorldPlaysOnAsItDidTheFirstTime) {
    LevelSession session(*GetParam(), {});
    ASSERT_EQ(session.start(), Outcome::Settled);
    ASSERT_EQ(session.press(RIGHT), Outcome::Settled);
    const auto moment = session.snapshot();
    ASSERT_TRUE(moment);
    const std::string there = session.describeState();
    const std::vector<int> keys = {KEY_A, LEFT, KEY_D, DOWN, KEY_W, UP, RIGHT};
    const auto first = play(session, keys);
    // Back from the end of the run, and again after a different run in between.
    for (const std::vector<int>& detour : {std::vector<int>{}, std::vector<int>{KEY_D, UP, KEY_S, LEFT}}) {
        session.restore(*moment);
        play(session, detour);
        session.restore(*moment);
        EXPECT_EQ(session.describeState(), there);
        EXPECT_EQ(play(session, keys), first) << "after a detour of " << detour.size() << " keys";
    }
}

// The search as the checker runs it, a few keys deep, against each state played again from the start.
TEST_P(LevelSessionSnapshot, AShallowSearchFindsWhatReplayingFinds) {
    SearchLimits limits;
    limits.exploreAll = true;
    limits.maxDepth = 3;
    SearchLimits replaying = limits;
    replaying.replayOnly = true;
    const SearchResult kept = searchLevel(*GetParam(), {}, limits),
                       replayed = searchLevel(*GetParam(), {}, replaying);
    ASSERT_EQ(kept.failure, "");
    EXPECT_EQ(kept.statesExplored, replayed.statesExplored);
    EXPECT_EQ(kept.deaths, replayed.deaths);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSessionSnapshot, testing::Values(&MAP, &PARTNER_MAP, &WALKER_MAP),
                         [](const testing::TestParamInfo<const std::string*>& info) {
                             return info.param == &MAP           ? "Blocks"
                                    : info.param == &PARTNER_MAP ? "Partner"
                                                                 : "Walker";
                         });

} // namespace
} // namespace levelcheck

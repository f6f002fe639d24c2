// The search's kept worlds against the plain way of reaching a state, playing its keys again in a
// freshly built level: both must find the same states, deaths, dead ends and solution.
#include "levelcheck/LevelSearch.h"
#include "support/AsciiMap.h"
#include "support/BuiltInLevels.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace levelcheck {
namespace {

// Small rooms with the families of level objects whose state lives in timers, tweens, switches,
// moving parts and enemies' cycles: whatever the kept worlds fail to put back shows as a state the
// plain replay does not reach.
struct Room {
    const char* name;
    std::vector<std::string> rows;
    std::map<char, std::string> legend;
};

void PrintTo(const Room& room, std::ostream* out) {
    *out << room.name;
}

const std::map<char, std::string> COMMON = {{'#', "puffet.blocks.Wall"},
                                            {'P', "puffet.players.Player"},
                                            {'B', "puffet.blocks.FourDir"},
                                            {'*', "puffet.puzzles.Star"},
                                            {'E', "puffet.puzzles.Exit"}};

std::vector<Room> rooms() {
    return {
        {"blocks_eggs_enemy",
         {"######", "#P..*#", "#Bc#.#", "#*..E#", "######"},
         {{'c', "puffet.enemies.Ud"}}},
        {"switch_piston_key_door",
         {"######", "#Ps.*#", "#k#p.#", "#*.dE#", "######"},
         {{'s', "puffet.puzzles.SwitchUp"},
          {'p', "puffet.puzzles.PistonDown"},
          {'k', "puffet.puzzles.Key"},
          {'d', "puffet.puzzles.Door"}}},
        {"portals_conveyor_button",
         {"#######", "#Po..*#", "#.>>o.#", "#*b.wE#", "#######"},
         {{'o', "puffet.puzzles.Portal"},
          {'>', "puffet.puzzles.ConveyorRight"},
          {'b', "puffet.puzzles.ButtonUp"},
          {'w', "puffet.puzzles.WeightedPistonUp"}}},
        {"laser_chaser_spikes",
         {"#######", "#P...*#", "#L..C.#", "#*x.BE#", "#######"},
         {{'L', "puffet.enemies.LaserRight"},
          {'C', "puffet.enemies.Chaser"},
          {'x', "puffet.blocks.SpikesUp"}}},
    };
}

void expectAgreement(const std::string& map, const SearchLimits& limits) {
    SearchLimits replaying = limits;
    replaying.replayOnly = true;
    const SearchResult kept = searchLevel(map, {}, limits), replayed = searchLevel(map, {}, replaying);
    ASSERT_EQ(kept.failure, "");
    EXPECT_FALSE(kept.limitReached);
    EXPECT_GT(kept.statesExplored, 20u) << "too few states to compare";
    EXPECT_EQ(kept.statesExplored, replayed.statesExplored);
    EXPECT_EQ(kept.deaths, replayed.deaths);
    EXPECT_EQ(kept.deadEnds, replayed.deadEnds);
    EXPECT_EQ(kept.solvable, replayed.solvable);
    EXPECT_EQ(kept.keys, replayed.keys);
}

class SearchRoom : public testing::TestWithParam<Room> {};

TEST_P(SearchRoom, KeptWorldsReachTheStatesThatReplayingTheKeysReaches) {
    std::map<char, std::string> legend = COMMON;
    legend.insert(GetParam().legend.begin(), GetParam().legend.end());
    SearchLimits limits;
    limits.exploreAll = true;
    limits.maxSeconds = 600;
    expectAgreement(asciiMap(GetParam().rows, legend), limits);
}

INSTANTIATE_TEST_SUITE_P(Levels, SearchRoom, testing::ValuesIn(rooms()),
                         [](const testing::TestParamInfo<Room>& info) { return info.param.name; });

TEST(LevelSearchAgreement, OnAWorldOneLevel) {
    SearchLimits limits;
    limits.maxSeconds = 600;
    expectAgreement(builtin_levels::named("world1_level03").text, limits);
}

} // namespace
} // namespace levelcheck

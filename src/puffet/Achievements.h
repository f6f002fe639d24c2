#pragma once

#include "puffet/DesktopStoreClient.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zarn {
class ZarnGame;
}

namespace puffet {

// The game's achievements: each is recorded in the save store under its identifier the moment it is
// earned and reported to the statistics server; a desktop store, when a host provides one, hears of it
// too. The two families that follow from saved progress (a whole world complete, all of a world's hidden
// items found) are tested here; the other achievements are detected where they happen and set by id.
class Achievements {
public:
    struct Achievement {
        const char* id;    // the save-store key and the id sent to the server
        const char* title; // shown nowhere
    };

    static constexpr Achievement COMPLETED_WORLD_1{"COMPLETED_WORLD_1", "Completed World 1"};
    static constexpr Achievement COMPLETED_WORLD_2{"COMPLETED_WORLD_2", "Completed World 2"};
    static constexpr Achievement COMPLETED_WORLD_3{"COMPLETED_WORLD_3", "Completed World 3"};
    static constexpr Achievement COMPLETED_WORLD_4{"COMPLETED_WORLD_4", "Completed World 4"};
    static constexpr Achievement COMPLETED_WORLD_5{"COMPLETED_WORLD_5", "Completed World 5"};
    static constexpr Achievement HIDDEN_ITEMS_WORLD_1{"HIDDEN_ITEMS_WORLD_1", "Hidden Items World 1"};
    static constexpr Achievement HIDDEN_ITEMS_WORLD_2{"HIDDEN_ITEMS_WORLD_2", "Hidden Items World 2"};
    static constexpr Achievement HIDDEN_ITEMS_WORLD_3{"HIDDEN_ITEMS_WORLD_3", "Hidden Items World 3"};
    static constexpr Achievement HIDDEN_ITEMS_WORLD_4{"HIDDEN_ITEMS_WORLD_4", "Hidden Items World 4"};
    static constexpr Achievement HIDDEN_ITEMS_WORLD_5{"HIDDEN_ITEMS_WORLD_5", "Hidden Items World 5"};
    static constexpr Achievement SEQUENCE_1{"SEQUENCE_1", "Rotate Clockwise"};
    static constexpr Achievement SEQUENCE_2{"SEQUENCE_2", "Rotate Counter-Clockwise"};
    static constexpr Achievement SEQUENCE_3{"SEQUENCE_3", "Up+Down 3 times"};
    static constexpr Achievement SEQUENCE_4{"SEQUENCE_4", "konami"};
    static constexpr Achievement SEQUENCE_5{"SEQUENCE_5", "random"};
    static constexpr Achievement ROTATE_50_TIMES_IN_A_PUZZLE{"ROTATE_50_TIMES_IN_A_PUZZLE",
                                                             "Rotate 50 times in a puzzle"};
    static constexpr Achievement DIE_20_TIMES_IN_A_PUZZLE{"DIE_20_TIMES_IN_A_PUZZLE",
                                                          "Die 20 times in a puzzle"};
    static constexpr Achievement FINISH_A_PUZZLE_WITHOUT_DYING{"FINISH_A_PUZZLE_WITHOUT_DYING",
                                                               "finish a puzzle without dying"};
    static constexpr Achievement FINISH_A_PUZZLE_WITHOUT_ROTATING{"FINISH_A_PUZZLE_WITHOUT_ROTATING",
                                                                  "finish a puzzle without rotating"};
    static constexpr Achievement SEND_A_BLOCK_OUT_OF_BOUNDS{"SEND_A_BLOCK_OUT_OF_BOUNDS",
                                                            "send a block out of bounds"};
    // Nothing earns it.
    static constexpr Achievement SEND_ALL_BLOCKS_IN_A_PUZZLE_OUT_OF_BOUNDS{
        "SEND_ALL_BLOCKS_IN_A_PUZZLE_OUT_OF_BOUNDS", "send all blocks in a puzzle out of bounds"};
    static constexpr Achievement KILL_AN_ENEMY_WITH_A_LASER{"KILL_AN_ENEMY_WITH_A_LASER",
                                                            "kill an enemy with a laser"};
    static constexpr Achievement SEND_AN_ENEMY_OUT_OF_BOUNDS{"SEND_AN_ENEMY_OUT_OF_BOUNDS",
                                                             "send an enemy out of bounds"};

    // The hidden turn sequences: gravity letters only, so a move between two turns breaks a run.
    static constexpr const char* SEQUENCE_1_CODE = "SDWASDWA";
    static constexpr const char* SEQUENCE_2_CODE = "AWDSAWDS";
    static constexpr const char* SEQUENCE_3_CODE = "WSWSWS";
    static constexpr const char* SEQUENCE_4_CODE = "WSWSADAD";
    static constexpr const char* SEQUENCE_5_CODE = "WSADSADW";

    // Per world, from world 0.
    static constexpr std::array<Achievement, 5> COMPLETED_WORLDS = {
        COMPLETED_WORLD_1, COMPLETED_WORLD_2, COMPLETED_WORLD_3, COMPLETED_WORLD_4, COMPLETED_WORLD_5};
    static constexpr std::array<Achievement, 5> HIDDEN_ITEMS_WORLDS = {
        HIDDEN_ITEMS_WORLD_1, HIDDEN_ITEMS_WORLD_2, HIDDEN_ITEMS_WORLD_3, HIDDEN_ITEMS_WORLD_4,
        HIDDEN_ITEMS_WORLD_5};
    static constexpr int HIDDEN_ITEMS_PER_WORLD = 3;

    // The desktop store; none in this build, so every store step is skipped.
    static inline std::shared_ptr<DesktopStoreClient> steamInstance;
    // Sent with the statistics requests and published levels; start-up sets "Android User".
    static inline std::string userId = "No Steam ID";
    static inline std::string userName = "No User Name";

    // Start-up: the controller whose current level names the achievement records, also handed to the
    // key log's sequence check with setAchievement as its recorder. nullptr unbinds both (the
    // controller's teardown); unbound, achievements are stored but not reported.
    static void bind(const zarn::ZarnGame* core);

    // Earned, by the save store (a desktop store's answer, when it has one, replaces the local value).
    static bool getAchievement(const std::string& id);
    // Stores the achievement and, when it was not earned before and a level pack is current, reports
    // it with the current level's name (once per achievement, however often it is earned again).
    static void setAchievement(const std::string& id);
    // Whether saved progress earns a completed-world or hidden-items achievement; false for any other id.
    static bool checkAchievement(const std::string& id);
    // Sets every achievement that saved progress earns; the controller calls it as the level-end
    // panel opens.
    static void refresh();
    // The controller at every level start.
    static void initLeaderboard(const std::string& leaderboardName);
    // The stage when a level is won; a cheat or demo run reaches no store.
    static void uploadScore(uint32_t levelMilliseconds);

    // The save-store entry of hidden item `item` (0 to 2) of `world` (from 0), true once found.
    static std::string hiddenObjectKey(int world, int item);
};

} // namespace puffet

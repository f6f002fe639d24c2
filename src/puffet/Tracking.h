#pragma once

#include "platform/TextField.h"
#include "puffet/Achievements.h"
#include "puffet/base/LevelRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zarn {
class ZarnGame;
}

namespace puffet {

// The numbers of play: moves, world turns and deaths for the level and the game; the level's key log
// (KeyLogText: "UP,A,LEFT,"), its compact twin (KeyCheckText: "uAl") and its times; the hidden turn
// sequences; and the on-screen debug output.
class Tracking {
public:
    // A run of turns that earns an achievement when it ends the key log in its world and level.
    struct HiddenSequence {
        const char* id;   // the achievement
        const char* code; // turn letters only
        int world, level; // from 0
    };
    static constexpr std::array<HiddenSequence, 5> HIDDEN_SEQUENCES = {{
        {Achievements::SEQUENCE_1.id, Achievements::SEQUENCE_1_CODE, 0, 16},
        {Achievements::SEQUENCE_2.id, Achievements::SEQUENCE_2_CODE, 1, 17},
        {Achievements::SEQUENCE_3.id, Achievements::SEQUENCE_3_CODE, 2, 9},
        {Achievements::SEQUENCE_4.id, Achievements::SEQUENCE_4_CODE, 3, 9},
        {Achievements::SEQUENCE_5.id, Achievements::SEQUENCE_5_CODE, 4, 4},
    }};

    // Paths of the statistics requests under the server's address.
    static constexpr const char* URL_LOG_LEVEL = "record_level.php";
    static constexpr const char* URL_LOG_ACHIEVEMENT = "record_achievement.php";
    static constexpr const char* URL_IS_BAD_WORD = "is_bad_word.php";

    static inline std::shared_ptr<platform::TextField> output_tf; // the debug output, once debug mode is on
    static inline std::string time;                               // clock text of the last recorded level
    static inline int32_t movesThisLevel = 0;
    static inline int32_t movesThisGame = 0;
    static inline int32_t turnsThisLevel = 0;
    static inline int32_t turnsThisGame = 0;
    static inline int32_t deathsThisLevel = 0;
    static inline int32_t deathsThisGame = 0;
    static inline std::string keyLog;      // every logged action's word and a comma
    static inline std::string keyLogCheck; // moves as "u", "d", "l", "r", turns as their letter
    static inline std::string timeLog;     // the level clock in ms at each logged action, and a comma

    // Bound by Achievements::bind: the controller whose current world and level the sequence checks
    // read, and the achievement recorder. Unbound, no sequence is checked.
    static inline const zarn::ZarnGame* game = nullptr;
    static inline std::function<void(const std::string& id)> setAchievement;

    // Logs a move ("UP", "DOWN", "LEFT", "RIGHT") or a world turn ("A", "D", "W", "S"), then checks
    // the hidden sequences. The caller counts the action and appends its time.
    static void logKey(const std::string& word);

    // Adds a line at the bottom of the debug output and puts the field in the display's bottom-right
    // corner; nothing without an output field.
    static void display(const std::string& text);
    static void clear();
    static void displayOnly(const std::string& text);

    // Posts a level's record to the statistics server, with the key log's compact form, the deaths
    // and the player as they are now. A level shared by the online browser ("PuffetMaker_..." file)
    // also carries the identifier of the current shared level. A record the server does not take is
    // kept and sent later (LevelRecordQueue).
    static void recordLevelToServer(const LevelRecord& record);
    // Posts an achievement earned while `file` is the current level. The reply is not read.
    static void recordAchievementToServer(const std::string& file = "Unknown",
                                          const std::string& achievementName = "Unknown");
    // Asks the server whether `word` may be used; `onAnswer`, when given, hears true for an acceptable
    // word (the reply "OK"). Nothing is heard when the server cannot be asked.
    static void isBadWord(const std::string& word = "", std::function<void(bool acceptable)> onAnswer = {});

private:
    static void _checkSequences();
};

} // namespace puffet

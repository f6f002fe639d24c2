/*
 * Builds two logs of the level's actions from one word at a time, and after each one compares the
 * end of the compact log with the hidden sequences. Level records go out through LevelRecordQueue,
 * while achievements and word checks are posted straight to StatsServer.
 */
#include "puffet/Tracking.h"

#include "platform/Runtime.h"
#include "puffet/LevelRecordQueue.h"
#include "puffet/StageSizeManager.h"
#include "puffet/StatsServer.h"
#include "puffet/sharing/CurrentSharedLevel.h"
#include "zarn2D/ZarnGame.h"

#include <string_view>

namespace puffet {

namespace {

// The compact letter of a logged word: moves shortened to lower case, turns as they are.
std::string_view checkLetter(const std::string& word) {
    if (word == "UP") return "u";
    // Lower case keeps the move "DOWN" apart from the turn "D", which would otherwise read alike
    // in the compact log.
    if (word == "DOWN") return "d";
    if (word == "LEFT") return "l";
    if (word == "RIGHT") return "r";
    return word;
}

} // namespace

void Tracking::logKey(const std::string& word) {
    keyLog += word + ",";
    keyLogCheck += checkLetter(word);
    _checkSequences();
}

void Tracking::_checkSequences() {
    if (!game || !setAchievement) return;
    // A move between two turns breaks a run, as its lower-case letter stands in the log. The
    // recorder is called again whenever the run is completed again.
    for (const HiddenSequence& sequence : HIDDEN_SEQUENCES) {
        if (keyLogCheck.ends_with(sequence.code) && game->currentWorld() == sequence.world &&
            game->currentLevel() == sequence.level)
            setAchievement(sequence.id);
    }
}

// Call it before keyLogCheck and deathsThisLevel are emptied, since these two come from the live
// statics and not from the record.
void Tracking::recordLevelToServer(const LevelRecord& record) {
    platform::HttpClient::Fields fields = {
        {"file", record.file},
        {"didComplete", record.completed ? "true" : "false"},
        {"allKeys", keyLogCheck},
        {"keyLog", record.keyLog},
        {"timeLog", record.timeLog},
        {"time", record.time},
        {"moves", std::to_string(record.moves)},
        {"rotations", std::to_string(record.turns)},
        {"deaths", std::to_string(deathsThisLevel)},
        {"userID", Achievements::userId},
        {"userName", Achievements::userName},
    };
    if (record.file.find("PuffetMaker") != std::string::npos)
        fields.emplace_back("puffetMakerGUID", sharing::CurrentSharedLevel::currentLevelGUID);
    LevelRecordQueue::send(fields);
}

void Tracking::recordAchievementToServer(const std::string& file, const std::string& achievementName) {
    StatsServer::post(
        URL_LOG_ACHIEVEMENT,
        {{"file", file}, {"achievementName", achievementName}, {"userID", Achievements::userId}});
}

void Tracking::isBadWord(const std::string& word, std::function<void(bool acceptable)> onAnswer) {
    StatsServer::post(URL_IS_BAD_WORD, {{"word", word}},
                      [onAnswer = std::move(onAnswer)](const platform::HttpReply& reply) {
                          // A reply with another status says nothing about the word, so the
                          // callback is not run.
                          if (onAnswer && reply.status == 200) onAnswer(reply.body == "OK");
                      });
}

void Tracking::display(const std::string& text) {
    if (!output_tf) return;
    output_tf->x = StageSizeManager::width() - output_tf->width();
    output_tf->y = StageSizeManager::height() - output_tf->height();
    output_tf->text += text + "\n";
}

void Tracking::clear() {
    if (output_tf) output_tf->text.clear();
}

void Tracking::displayOnly(const std::string& text) {
    if (output_tf) output_tf->text = text;
}

} // namespace puffet

#include "puffet/Tracking.h"

#include "platform/Runtime.h"
#include "zarn2D/ZarnGame.h"

#include <string_view>

namespace puffet {

namespace {

// The compact letter of a logged word: moves shortened to lower case, turns as they are.
std::string_view checkLetter(const std::string& word) {
    if (word == "UP") return "u";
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
    for (const HiddenSequence& sequence : HIDDEN_SEQUENCES) {
        if (keyLogCheck.ends_with(sequence.code) && game->currentWorld() == sequence.world &&
            game->currentLevel() == sequence.level)
            setAchievement(sequence.id);
    }
}

void Tracking::display(const std::string& text) {
    if (!output_tf) return;
    if (const platform::Runtime* runtime = platform::Runtime::current()) {
        output_tf->x = runtime->stageWidth() - output_tf->width();
        output_tf->y = runtime->stageHeight() - output_tf->height();
    }
    output_tf->text += text + "\n";
}

void Tracking::clear() {
    if (output_tf) output_tf->text.clear();
}

void Tracking::displayOnly(const std::string& text) {
    if (output_tf) output_tf->text = text;
}

} // namespace puffet

#pragma once

#include "puffet/base/PuffetPlaybackRecording.h"

#include <optional>
#include <string>

namespace levelcheck {

// A recording in the file form the attract show reads (three lines: "name: ", "moves: ", "times: ").
std::string recordingText(const puffet::PuffetPlaybackRecording& recording);
// The run the live level has logged so far (its key log and time log without the trailing commas).
puffet::PuffetPlaybackRecording recordingFromLog(const std::string& levelName);

// The key a player presses on the keyboard to make the logged entry happen under the current gravity
// (a key code of W, A, S or D): a level arrow turned back to the screen's, an absolute gravity as the
// relative turn that reaches it. nullopt for an entry that is no move or turn.
std::optional<int> keyForEntry(const std::string& entry, int currentGravity);

} // namespace levelcheck

#pragma once

#include "Song.h"
#include "StereoBuffer.h"

namespace audiosynth {

// Renders every variant of the song as a seamless loop: the song is played past its end so that
// echoes and releases ring out, and that tail is folded back over the start, exactly as it would
// sound when the loop comes round. Each group of parts (by its tags) is rendered once and summed
// into every variant that plays it. All variants get one shared gain, so a cross-fade from one to
// another keeps the parts they share at the same level.
std::vector<StereoBuffer> renderSong(const Song& song);

} // namespace audiosynth

#pragma once

#include "Layer.h"
#include "RecipeReader.h"

namespace audiosynth {

// Applies one recipe line to a layer. Returns false when the key is not a layer setting.
//   wave sine|square|saw|triangle|noise [duty D]   freq HZ [-> HZ in S]   ratio R   sweep R in S
//   steps SEMITONES... every S   vibrato HZ CENTS [after S]   fm RATIO INDEX [HALF_LIFE_S]
//   unison N CENTS   env A D S R   length S   delay S   gain DB   pan P
//   filter lowpass|highpass|bandpass|lowpass1|highpass1 HZ [-> HZ in S] [q Q]
bool parseLayerLine(const RecipeLine& line, Layer& layer);

} // namespace audiosynth

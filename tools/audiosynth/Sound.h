#pragma once

#include "Layer.h"
#include "RecipeReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiosynth {

// A sound effect recipe: one or more members of a family, the same layers with per-member variation.
//   family NAME COUNT | sound NAME     members NAME1..NAMECOUNT, or the single NAME
//   seed N                             variation stream
//   loudness DB                        target RMS of every member (dBFS)
//   vary pitch|speed|tone FRACTION     random spread per member (0.05 = +-5%)
//   vary notes SEMITONES...            member i is moved by the i-th entry (cycling)
//   layer                              starts a layer; the lines after it set it (see LayerParser.h)
struct Sound {
    std::vector<std::string> members;
    uint64_t seed = 1;
    double loudnessDb = -18;
    double varyPitch = 0, varySpeed = 0, varyTone = 0;
    std::vector<double> notes;
    std::vector<Layer> layers;
};

Sound parseSound(const std::vector<RecipeLine>& lines);

// Member index of the sound as mono samples, trimmed and brought to the recipe's loudness.
std::vector<float> renderMember(const Sound& sound, size_t index);

} // namespace audiosynth

#pragma once

#include <string>
#include <vector>

namespace audiosynth {

// Encodes planar float channels (all the same length) as Ogg Vorbis at the given VBR quality (-0.1..1).
// Throws on an encoder or file error.
void writeOgg(const std::string& path, const std::vector<const std::vector<float>*>& channels, float quality);

} // namespace audiosynth

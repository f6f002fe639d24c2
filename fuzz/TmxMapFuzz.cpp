// Level maps (Tiled TMX) as the editor and shared levels bring them: refused with LevelDataError or
// read, never anything else.
#include "ReaderFuzzTargets.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/TmxProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)zarn::TmxProfile::parse(fuzzText(data, size));
    } catch (const zarn::LevelDataError&) {
    }
    return 0;
}

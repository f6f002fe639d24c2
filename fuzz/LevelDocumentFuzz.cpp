// Level-object documents: refused with LevelDataError or read, never anything else.
#include "ReaderFuzzTargets.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/Z2dDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)zarn::Z2dDocument::parse(fuzzText(data, size));
    } catch (const zarn::LevelDataError&) {
    }
    return 0;
}

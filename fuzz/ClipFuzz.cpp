// Animation clips (JSON): refused with std::runtime_error or read, never anything else.
#include "ReaderFuzzTargets.h"
#include "ui/ClipDocument.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)zarn::ui::ClipDocument::parse(fuzzText(data, size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}

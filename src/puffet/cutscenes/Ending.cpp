#include "puffet/cutscenes/Ending.h"

namespace puffet::cutscenes {

namespace {

// The credits are asked for while the last fade still runs: under a millisecond, so on the next step.
constexpr int64_t CREDITS_AFTER_MS = 1;

} // namespace

Ending::Ending() {
    showFrame(1);
}

std::vector<Cutscene::Fade> Ending::_fades(int step) const {
    switch (step) {
    case 1:
        return {{"ending_1", 1, 0, true}};
    case 2:
        return {{"ending_1", 0}};
    default:
        return {};
    }
}

void Ending::_afterwards(int step) {
    if (step == 2) _later(CREDITS_AFTER_MS, [](MenuHost& host) { host.showMenu("credits"); });
}

} // namespace puffet::cutscenes

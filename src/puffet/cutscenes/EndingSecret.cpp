/*
 * Supplies the fades for three pictures and a fourth step that has none and only schedules the
 * credits.
 */
#include "puffet/cutscenes/EndingSecret.h"

namespace puffet::cutscenes {

namespace {

// Must not exceed _stepCount(), or showFrame never reaches the credits.
constexpr int LAST_STEP = 4;
constexpr int64_t CREDITS_AFTER_MS = 400;

} // namespace

EndingSecret::EndingSecret() {
    // Called here because _fades is still pure virtual while the base constructor runs.
    showFrame(1);
}

std::vector<Cutscene::Fade> EndingSecret::_fades(int step) const {
    switch (step) {
    case 1:
        return {{"endingsecret_1", 1, 0.6, true}};
    case 2:
        return {{"endingsecret_2", 1, 1.2, true}}; // the first picture stays
    case 3:
        // With 0.6-second fades, the second picture is gone at 0.8, just as the third begins.
        return {{"endingsecret_1", 0}, {"endingsecret_2", 0, 0.2}, {"endingsecret_3", 1, 0.8, true}};
    default:
        return {}; // the last step only leads on
    }
}

void EndingSecret::_afterwards(int step) {
    if (step == LAST_STEP) _later(CREDITS_AFTER_MS, [](MenuHost& host) { host.showMenu("credits"); });
}

} // namespace puffet::cutscenes

#include "puffet/cutscenes/Intro.h"

#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/base/PuffetMenuButton.h"

namespace puffet::cutscenes {

namespace {

// The first "next": the level is still seconds away, and its art can be readied meanwhile.
constexpr int FIRST_NEXT_STEP = 2, LAST_STEP = 7;
constexpr double BUTTON_FADE_SECONDS = 0.2;
// The level starts well before the last fades end: under a millisecond, so on the next step.
constexpr int64_t LEVEL_AFTER_MS = 1;

const char* controlsPicture(const std::string& inputMode) {
    if (inputMode == "touch") return "touchscreen";
    if (inputMode == "controller") return "gamepad";
    return "keyboard";
}

const zarn::LevelPack* firstPack() {
    return Config::games.empty() ? nullptr : Config::games.front();
}

} // namespace

Intro::Intro() {
    showFrame(1);
}

std::vector<Cutscene::Fade> Intro::_fades(int step) const {
    switch (step) {
    case 1:
        return {{"intro_1", 1, 0, true}};
    case 2:
        return {
            {"intro_1", 0}, {"intro_2", 1, 0.6, true}, {"intro_3", 1, 1.0, true}, {"intro_4", 1, 1.4, true}};
    case 3:
        return {{"intro_2", 0}, {"intro_3", 0, 0.2}, {"intro_4", 0, 0.4}, {"intro_5", 1, 1.0, true}};
    case 4:
        return {{"intro_5", 0}, {"intro_6", 1, 0.6, true}};
    case 5:
        return {{"intro_6", 0}, {"intro_8", 1, 0.6, true}};
    case 6:
        // The controls picture stands still.
        return {{"intro_8", 0}, {controlsPicture(PuffetCore::defaultInputMode), 1, 0.6}};
    case LAST_STEP:
        return {{"touchscreen", 0}, {"gamepad", 0}, {"keyboard", 0}};
    default:
        return {};
    }
}

void Intro::_afterwards(int step) {
    if (step == FIRST_NEXT_STEP && core) core->prepareLevel(firstPack(), 0, 0);
    if (step != LAST_STEP) return;
    _fadeTo(btnNext, 0, 0, BUTTON_FADE_SECONDS);
    const zarn::LevelPack* pack = firstPack();
    if (core) core->setCurrentGame(pack);
    _later(LEVEL_AFTER_MS, [pack](MenuHost& host) { host.loadLevel(pack, 0, 0); });
}

} // namespace puffet::cutscenes

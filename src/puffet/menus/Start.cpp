#include "puffet/menus/Start.h"

#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetMenuButton.h"

#include <algorithm>
#include <iostream>

namespace puffet::menus {

namespace {

constexpr int BUTTON_WIDTH = 256;
constexpr int64_t LAYOUT_MS = 100;
constexpr int64_t ATTRACT_AFTER_MS = 10000;

} // namespace

std::string Start::clipPath(int number) {
    return (Assets::dataFolder / "clips" / ("LogoAnim" + std::to_string(std::clamp(number, 1, 3)) + ".json"))
        .string();
}

Start::Start() {
    PuffetKeyController::reset();
    const int clipNumber = core ? core->musicNum() : 1;
    try {
        if (auto clip = zarn::ui::ClipDocument::load(clipPath(clipNumber)))
            logoMC =
                std::make_shared<zarn::ui::SceneClip>(*clip, Assets::spriteSheet.get(), Assets::tm.get());
        else
            std::cerr << "Start: " << clipPath(clipNumber) << " is not there (content not built?)\n";
    } catch (const std::exception& e) {
        std::cerr << "Start: " << clipPath(clipNumber) << ": " << e.what() << "\n";
    }

    const bool desktop = !Config::accelerometerIsSupported;
    if (desktop && Config::showEditor) _addButton("puffet_maker", "editor", 272);
    _addButton("play", "play", 32);
    if (!Config::demoMode) {
        _addButton("settings", "settings", 112);
        _addButton("credits", "credits", 192);
    }
    addChild(buttons);
    if (desktop) {
        auto quit = std::make_shared<PuffetMenuButton>("quit");
        initAndAddTo(*quit, ButtonColour::PURPLE, *quitButtonContainer, "quit");
        quitButtonContainer->visible = !Config::demoMode;
        addChild(quitButtonContainer);
    }

    platform::Runtime& runtime = *platform::Runtime::current();
    updateInt = runtime.timers.setInterval(
        LAYOUT_MS, [this] { update(); }, &tasks);
    if (logoMC) {
        addChild(logoMC);
        logoMC->play(&tasks);
    }
    if (Config::demoMode)
        startAttractModeInt = runtime.timers.setTimeout(
            ATTRACT_AFTER_MS,
            [] {
                if (core) core->doRandomPlayback();
            },
            &tasks);
}

void Start::_addButton(const char* icon, const char* funcRef, double y) {
    auto button = std::make_shared<PuffetMenuButton>(icon, 0, y, true, BUTTON_WIDTH);
    initAndAddTo(*button, ButtonColour::PURPLE, *buttons, funcRef);
}

void Start::initBG() {
    PuffetMenu::initBG();
    update();
}

void Start::update() {
    if (logoMC) align(*logoMC, "C_ABS", "C_ABS", 0, -164);
    align(*buttons, "C", "C", 0, 128);
    if (quitButtonContainer->parent) align(*quitButtonContainer, "R", "B", -64, -64);
}

void Start::_click(platform::MouseEvent& event) {
    platform::Runtime& runtime = *platform::Runtime::current();
    runtime.timers.clear(updateInt);
    runtime.timers.clear(startAttractModeInt);
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (!button) return;
    const std::string& action = button->funcRef;
    if (action == "play") {
        animDir = SlideDirection::RIGHT;
        const bool firstLevelStarted =
            zarn::media::SaveFile::read(
                SaveKeyScheme::levelProgressKey(SaveKeyScheme::MAIN_PACK_KEY, 0, 0, SaveKeyScheme::STARTED))
                .has_value();
        if (core) core->showMenu(firstLevelStarted ? "world" : "intro");
    } else if (action == "settings") {
        animDir = SlideDirection::DOWN;
        if (core) core->showMenu("settings");
    } else if (action == "credits") {
        animDir = SlideDirection::LEFT;
        if (core) core->showMenu("credits");
    } else if (action == "editor") {
        animDir = SlideDirection::RIGHT;
        if (core) core->showMenu("browser");
    } else if (action == "quit") {
        if (core) core->exitToDesktop();
    }
}

} // namespace puffet::menus

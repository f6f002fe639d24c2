#pragma once

#include "../platform/TempFolder.h"
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "puffet/Assets.h"
#include "puffet/Main.h"
#include "puffet/PuffetGameController.h"
#include "puffet/Social.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/TouchInput.h"
#include "ui/Menu.h"
#include "ui/MenuButton.h"
#include "zarn2D/events/EventManager.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The real game on a headless runtime, driven by SDL's own input events (virtual controllers, fingers,
// sensor readings) that the runtime polls like a window's.
class HeadlessGame : public testing::Test {
protected:
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        puffet::Social::levelsCompleted = 0; // each test is a run of its own
        puffet::Social::didRate = false;
        puffet::Assets::dataFolder = QUENDLE_DATA_DIR;
        game = std::make_shared<puffet::Main>(runtime);
        runtime.stage->addChild(game);
        if (!puffet::Assets::spriteSheet_src || !puffet::Assets::tm)
            GTEST_SKIP() << "the sprite sheets are not built";
    }
    void TearDown() override {
        if (game) runtime.stage->removeChild(*game);
        game.reset();
        puffet::PuffetGameController::hasController = false;
        puffet::PuffetCore::defaultInputMode = "keyboard";
        puffet::TouchInput::_resetTouches();
        puffet::TouchInput::currentAngle = 0;
        puffet::TouchInput::currentRotation = puffet::TouchInput::lastRotation = 0;
        puffet::TouchInput::lastUpdated = 0;
        puffet::PuffetKeyController::reset();
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // Steps with the platform's events polled before each, as the desktop loop does.
    void play(int64_t ms) {
        const int64_t until = runtime.now() + ms;
        do {
            runtime.pollEvents();
            runtime.step();
        } while (runtime.now() < until);
    }
    template <class Screen> Screen* shown() const { return dynamic_cast<Screen*>(game->menu.get()); }
    template <class Panel> Panel* panel() const { return dynamic_cast<Panel*>(game->overlay.get()); }

    // The screen that takes the cursor keys now: the panel over a level, else the menu.
    zarn::ui::Menu* keyedScreen() const {
        if (auto* over = dynamic_cast<zarn::ui::Menu*>(game->overlay.get())) return over;
        return dynamic_cast<zarn::ui::Menu*>(game->menu.get());
    }
    static std::shared_ptr<zarn::ui::MenuButton> findButton(const platform::DisplayObject& node,
                                                            const std::string& funcRef) {
        auto* sprite = dynamic_cast<const platform::Sprite*>(&node);
        if (!sprite) return nullptr;
        for (const auto& child : sprite->children()) {
            if (!child->visible) continue;
            if (auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child);
                button && button->funcRef == funcRef)
                return button;
            if (auto found = findButton(*child, funcRef)) return found;
        }
        return nullptr;
    }
    // The button's centre on the stage.
    platform::Point centreOf(const zarn::ui::MenuButton& button) const {
        const auto bounds = button.getBounds(runtime.stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }

    TempFolder temp;
    platform::Runtime runtime;
    std::shared_ptr<puffet::Main> game;
};

// Pictures the tests write, to look at.
inline std::string framePath(const std::string& folder, const std::string& name) {
    const auto dir = std::filesystem::path(QUENDLE_TEST_BINARY_DIR) / "frames" / folder;
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

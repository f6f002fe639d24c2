/*
 * Gives the front-end screen tests their common base. The screens reach their host, art, buttons'
 * pictures and save store through static members, so SetUp points those at this fixture's own
 * objects and TearDown takes them back. A derived fixture calls the base SetUp first, then may
 * replace the art with useSheet or useBuiltArt, and calls the base TearDown last. Tests then bring
 * a screen on with show, drive it with click, press and the runtime, and read the results from the
 * host.
 */
#pragma once

#include "../base/FakeMenuHost.h"
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Assets.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/base/PuffetMenu.h"
#include "ui/MenuButton.h"
#include "zarn2D/events/EventManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

// A screen test's world: a headless runtime, a fresh save store, a controller journal, and a small
// main sheet whose every picture is one flat colour, so a look can be told by a pixel.
class FrontEndTest : public testing::Test {
protected:
    struct Region {
        int width, height;
    };

    void SetUp() override {
        // The folder must be overridden before the store is initialised, so that the store opens
        // in this test's temporary folder.
        platform::StorageFolder::setOverride(temp.path);
        zarn::media::SaveFile::init(puffet::SaveKeyScheme::STORE_NAME);
        // Kept before useSheet overwrites them, so that TearDown can put back whatever art was
        // loaded earlier.
        _savedSheet = puffet::Assets::spriteSheet;
        _savedAtlas = puffet::Assets::tm;
        useSheet(defaultRegions());
        puffet::PuffetMenu::core = &host;
        puffet::PuffetMenu::animDir = puffet::SlideDirection::UP;
    }
    void TearDown() override {
        // core holds the address of a member of this fixture, which would dangle once the fixture
        // is destroyed.
        puffet::PuffetMenu::core = nullptr;
        // Key presses are broadcast to all listeners, so handlers left behind by this test's
        // screens would also receive the presses of the next test.
        zarn::EventManager::clear();
        puffet::Assets::spriteSheet = _savedSheet;
        puffet::Assets::tm = _savedAtlas;
        zarn::ui::MenuButton::spriteSheet.reset();
        zarn::ui::MenuButton::tileMap.reset();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // Names follow the pattern the screens ask for, such as "btn_blue_norm",
    // "btn_bluecomplete_norm" and "vol_blue_norm". The locked button has a single look, and the
    // plain numbers 1 to 20 are pictures as well.
    static std::map<std::string, Region> defaultRegions() {
        std::map<std::string, Region> regions;
        for (const char* look : {"norm", "over", "down"}) {
            for (const char* colour : {"blue", "purple"}) {
                regions[std::string("btn_") + colour + "_" + look] = {64, 64};
                regions[std::string("btn_") + colour + "complete_" + look] = {64, 64};
                regions[std::string("vol_") + colour + "_" + look] = {64, 64};
            }
        }
        regions["btn_locked_norm"] = {64, 64};
        for (const char* icon : {"play", "settings", "credits", "puffet_maker"})
            regions[icon] = {200, 40};
        for (const char* icon : {"quit", "back", "prev_arrow", "next_arrow"})
            regions[icon] = {48, 48};
        for (int i = 1; i <= 20; ++i)
            regions[std::to_string(i)] = {30, 30};
        for (const char* world : {"the_forest", "frozen_woods", "desert", "laboratory", "the_end"})
            regions[world] = {300, 40};
        regions["logo_kelvorn"] = {400, 200};
        regions["logo_plr"] = {300, 100};
        return regions;
    }

    // Lays the regions out on one row, each filled with a colour of its own (see colourOf).
    void useSheet(const std::map<std::string, Region>& regions) {
        // Starts at 32 because the left 32 columns belong to no region and stay transparent. Two
        // regions of 200 and 48 therefore make a sheet 280 wide, with the regions at x 32 and 232.
        int width = 32, height = 32;
        for (const auto& [name, region] : regions) {
            width += region.width;
            height = std::max(height, region.height);
        }
        auto sheet = std::make_shared<platform::BitmapData>(width, height, true, 0);
        std::string xml = "<TextureAtlas>";
        int x = 32;
        // Walks the map in the same name order as above, so x ends exactly at the width that was
        // added up.
        for (const auto& [name, region] : regions) {
            sheet->fillRect({double(x), 0, double(region.width), double(region.height)}, colourOf(name));
            xml += "<SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
                   std::to_string(region.width) + "\" height=\"" + std::to_string(region.height) + "\"/>";
            x += region.width;
        }
        xml += "</TextureAtlas>";
        // The atlas rectangles are true for this sheet alone, so sheet and atlas are replaced
        // together, here and for the buttons.
        puffet::Assets::spriteSheet = sheet;
        puffet::Assets::tm = std::make_shared<zarn::rendering::TextureMap>(xml);
        zarn::ui::MenuButton::spriteSheet = sheet;
        zarn::ui::MenuButton::tileMap = puffet::Assets::tm;
    }

    // An opaque colour that only this name gets.
    static uint32_t colourOf(const std::string& name) {
        uint32_t hash = 2166136261u;
        // Read as unsigned char so that bytes above 127 are not sign-extended; the unsigned
        // multiplication wraps around by definition.
        for (unsigned char c : name)
            hash = (hash ^ c) * 16777619u;
        // Forces full opacity and sets the lowest bit of each colour channel, so no channel is
        // ever 0: a hash whose low 24 bits are 0 gives 0xFF010101.
        return 0xFF000000u | (hash & 0xFFFFFF) | 0x010101u;
    }

    // The built sheets in place of the small one, and `pictures` made for what is drawn with them;
    // the test is skipped when the sheets are not built (game_data).
    void useBuiltArt(const std::filesystem::path& pictures) {
        // The folder is set before init, which loads from it. GTEST_SKIP returns from this
        // function only, so call it as the last step of a SetUp, where a skip also keeps the test
        // body from running.
        puffet::Assets::dataFolder = QUENDLE_DATA_DIR;
        puffet::Assets::init(32);
        if (!puffet::Assets::spriteSheet_src || !puffet::Assets::tm)
            GTEST_SKIP() << "the sprite sheets are not built (game_data)";
        std::filesystem::create_directories(pictures);
    }

    // Dispatches the event straight to the target, with no coordinates and no search for what lies
    // under a pointer.
    static void click(platform::DisplayObject& target) {
        platform::MouseEvent event{.type = "click"};
        target.dispatchEvent(event);
    }
    static void press(int keyCode) {
        zarn::EventPayload key;
        key.keyCode = keyCode;
        zarn::EventManager::broadcast(nullptr, "keyPress", key);
    }
    void show(const std::shared_ptr<puffet::PuffetMenu>& screen) {
        // The screen goes on the stage before playIn starts its entry.
        runtime.stage->addChild(screen);
        screen->playIn();
    }
    // Worlds and levels count from 0 here, so the twenty levels of a world are 0 to 19.
    static void complete(int world, std::initializer_list<int> levels) {
        for (int level : levels)
            puffet::SaveKeyScheme::markLevel(puffet::SaveKeyScheme::MAIN_PACK_KEY, world, level,
                                             puffet::SaveKeyScheme::COMPLETE);
    }

    // Declared first and therefore destroyed last, after the runtime and the host.
    TempFolder temp;
    platform::Runtime runtime;
    FakeMenuHost host;

private:
    std::shared_ptr<platform::BitmapData> _savedSheet;
    std::shared_ptr<zarn::rendering::TextureMap> _savedAtlas;
};

/*
 * Runs PuffetCore on a real runtime with a temporary save folder, calls showMenu and escapeKey
 * directly, and tells the open screen by the type of core->menu. The last test stores settings and
 * builds a second core to see them read.
 */
#include "media/SaveFile.h"
#include "platform/Runtime.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/Config.h"
#include "puffet/PuffetCore.h"
#include "puffet/menus/About.h"
#include "puffet/menus/End.h"
#include "puffet/menus/Extras.h"
#include "puffet/menus/Options.h"
#include "puffet/menus/Start.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>

// The controller opens the settings, extras, credits and demo-end screens by their names, and its back
// action leads from the settings and the credits to the title.
namespace {

using namespace puffet;

class PuffetCoreMenusTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the core is built, because its constructor already reads stored settings.
        platform::StorageFolder::setOverride(temp.path);
        core = std::make_shared<PuffetCore>(runtime);
        core->_timekeeper = std::make_shared<Timekeeper>(runtime.clock); // as the game's start makes it
        runtime.stage->addChild(core);
    }
    // The save file, storage folder, listeners and demo flag are static and would otherwise leak
    // into the next test.
    void TearDown() override {
        Config::demoMode = false;
        runtime.stage->removeChild(*core);
        core.reset();
        zarn::EventManager::clear();
        zarn::media::SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }
    // A dynamic_cast of a null pointer gives null, so this is simply false while no menu is open.
    template <class Screen> bool shows() const { return dynamic_cast<Screen*>(core->menu.get()) != nullptr; }

    TempFolder temp;
    platform::Runtime runtime;
    std::shared_ptr<PuffetCore> core;
};

TEST_F(PuffetCoreMenusTest, EachNameOpensItsScreen) {
    core->showMenu("settings");
    EXPECT_TRUE(shows<menus::Options>());
    core->showMenu("extras");
    EXPECT_TRUE(shows<menus::Extras>());
    core->showMenu("credits");
    EXPECT_TRUE(shows<menus::About>());
    Config::demoMode = true;
    core->showMenu("end");
    EXPECT_TRUE(shows<menus::End>());
}

TEST_F(PuffetCoreMenusTest, BackLeadsFromTheSettingsAndTheCreditsToTheTitleAndFromTheExtrasToTheSettings) {
    for (const char* name : {"settings", "credits"}) {
        core->showMenu(name);
        core->escapeKey();
        EXPECT_TRUE(shows<menus::Start>()) << name;
    }
    core->showMenu("extras");
    core->escapeKey();
    EXPECT_TRUE(shows<menus::Options>());
}

TEST_F(PuffetCoreMenusTest, StoredTurnSpeedAndShakeReachConfigAtStartUp) {
    zarn::media::SaveFile::write("turnSpeed", std::string("instant"));
    zarn::media::SaveFile::write("screenShake", std::string("torvamic"));
    // The first core was built before the values were written, so a new one has to be made for
    // them to take effect.
    runtime.stage->removeChild(*core);
    core.reset();
    core = std::make_shared<PuffetCore>(runtime);
    EXPECT_EQ(Config::rotationSpeed, 0);
    EXPECT_TRUE(Config::screenShake);
    EXPECT_TRUE(Config::torvamicMode);
    // TearDown removes the core from the stage, so the new one has to be put there.
    runtime.stage->addChild(core);
    Config::rotationSpeed = 0.4;
    Config::torvamicMode = false;
}

} // namespace

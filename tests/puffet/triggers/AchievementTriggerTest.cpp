/*
 * Lets the character slide along a one-row room over a nest and checks what the touch sets off:
 * the achievement is recorded, the skins change and the nest fades away. Other tests cover an odd
 * level, a nest already found and the plain trigger without a reward. The skin names, the save
 * store and the storage folder are static and outlive a level, so the fixture points storage at a
 * temporary folder first and puts the shared state back afterwards.
 */
#include "puffet/triggers/AchievementTrigger.h"

#include "media/SaveFile.h"
#include "platform/StorageFolder.h"
#include "platform/TempFolder.h"
#include "puffet/SaveKeyScheme.h"
#include "puffet/sprites/PlayerSprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;
using zarn::media::SaveFile;

// Key code of the right arrow.
constexpr int RIGHT = 39;

// 0 ######
// 1 #P.1.#   the character slides right over the nest of world 1
// 2 ######
const std::vector<std::string> ROOM = {"######", "#P.1.#", "######"};
const std::map<char, std::string> LEGEND = {{'1', "puffet.triggers.AchievementTrigger1"}};

// A save store of its own, and the skins as a run starts with them.
struct AchievementTriggerTest : ::testing::Test {
    // The folder has to be redirected before init, so that the store opens in the temporary
    // folder.
    void SetUp() override {
        platform::StorageFolder::setOverride(temp.path);
        SaveFile::init(SaveKeyScheme::STORE_NAME);
    }
    // A taken nest changes the static skin names, which would leak into the next test. The store
    // is dropped before the folder override is lifted.
    void TearDown() override {
        LevelHost::playerSpriteNames = {"puffet", "vaviz"};
        SaveFile::so.reset();
        platform::StorageFolder::setOverride({});
    }

    // The level started; the character slides until it has taken the nest.
    static void slideOverTheNest(AsciiLevel& level, const triggers::AchievementTrigger& nest) {
        // Input has to wait until the level has finished playing in. The key is then held until
        // the nest has no affectors left, which is the sign that it was taken, so the caller goes
        // on right at the touch.
        ASSERT_TRUE(level.stepUntil([&] { return !level.stage().isPlayingIn; }));
        level.runtime.advance(500);
        level.runtime.injectKeyDown(RIGHT);
        ASSERT_TRUE(level.stepUntil([&] { return nest.affectors.empty(); }, 1000));
        level.runtime.injectKeyUp(RIGHT);
    }

    TempFolder temp;
};

TEST_F(AchievementTriggerTest, TheTouchStoresTheAchievementAndChangesTheSkinThenTheNestFades) {
    AsciiLevel level(ROOM, LEGEND);
    const auto nest = level.hold<triggers::AchievementTrigger>("puffet.triggers.AchievementTrigger1");
    ASSERT_TRUE(nest);
    EXPECT_EQ(nest->spriteName, "NestRight");
    slideOverTheNest(level, *nest);
    // Both characters' skins change at once, although one of them is in the level.
    EXPECT_EQ(LevelHost::playerSpriteNames, (std::array<std::string, 2>{"8bitPuffet", "8bitVaviz"}));
    EXPECT_EQ(level.player()->playerSprite()->spriteName, "8bitPuffet") << "redrawn at once";
    EXPECT_EQ(level.host.achievements, std::vector<std::string>{"HIDDEN_ITEMS_WORLD_1"}) << "at the touch";
    EXPECT_FALSE(nest->isDead);

    // The nest loses a quarter of its alpha per frame: 0.75, 0.5 and 0.25 after three steps, and
    // the fourth ends the fade and marks it dead.
    level.runtime.step();
    level.runtime.step();
    level.runtime.step();
    EXPECT_DOUBLE_EQ(nest->display->alpha, 0.25);
    EXPECT_FALSE(nest->isDead);
    level.runtime.step();
    EXPECT_TRUE(nest->isDead);
    EXPECT_FALSE(nest->display->visible);
    // A dead nest is hidden and moved far off the map, but it is not removed: the stage still
    // finds the same object.
    EXPECT_LT(nest->x(), -10000);
    EXPECT_LT(nest->y(), -10000);
    EXPECT_EQ(level.first("puffet.triggers.AchievementTrigger1"), nest.get()) << "kept in the stage";
    level.runtime.advance(500);
    EXPECT_EQ(level.host.achievements.size(), 1u) << "taken once";
}

TEST_F(AchievementTriggerTest, OnAnOddLevelTheSecondCharacterTakesTheSkin) {
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    // Has to be set before play, which builds the level; index 1 brings in the second character,
    // who takes the second skin name.
    host.levelIndex = 1;
    host.play(asciiMap(ROOM, test::asciiLegend(LEGEND)), "odd");
    auto* player = dynamic_cast<players::Player*>(host.stage->cameraTarget.get());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->className, "puffet.players.Vaviz");
    runtime.advance(3000);
    host.press(RIGHT);
    runtime.advance(500);
    EXPECT_EQ(player->playerSprite()->spriteName, "8bitVaviz");
}

TEST_F(AchievementTriggerTest, ANestFoundBeforeIsHiddenAndCannotBeTaken) {
    // Written before the level is built, because the nest is already hidden and not collidable
    // before the first frame runs.
    SaveFile::write("HIDDEN_ITEMS_WORLD_1", true);
    AsciiLevel level(ROOM, LEGEND);
    const auto nest = level.hold<triggers::AchievementTrigger>("puffet.triggers.AchievementTrigger1");
    EXPECT_FALSE(nest->display->visible);
    EXPECT_EQ(nest->display->alpha, 0);
    EXPECT_FALSE(nest->collidable);
    ASSERT_TRUE(level.stepUntil([&] { return !level.stage().isPlayingIn; }));
    level.runtime.advance(500);
    level.host.press(RIGHT);
    level.runtime.advance(1000);
    // The nest is in column 3 and the wall in column 5, so a character that is not stopped ends in
    // column 4, at x 128.
    EXPECT_EQ(level.player()->x(), 4 * 32) << "slid past";
    EXPECT_EQ(LevelHost::playerSpriteNames, (std::array<std::string, 2>{"puffet", "vaviz"}));
    EXPECT_TRUE(level.host.achievements.empty());
    EXPECT_FALSE(nest->isDead);
}

TEST_F(AchievementTriggerTest, ThePlainTriggerFadesAndBurstsButStoresAndChangesNothing) {
    AsciiLevel level(ROOM, LEGEND);
    triggers::AchievementTrigger plain;
    EXPECT_EQ(plain.spriteName, "FourDir");
    EXPECT_EQ(plain.refs,
              (std::vector<std::string>{"achievementtrigger", "achievementtrigger", "background"}));
    // The touch is called directly, as this trigger was not added to the level. It still fades
    // with the runtime's frames and is dead after four, like the nest.
    plain._player(*level.player());
    EXPECT_TRUE(plain.affectors.empty());
    for (int frame = 0; frame < 4; ++frame)
        level.runtime.step();
    EXPECT_TRUE(plain.isDead);
    EXPECT_TRUE(level.host.achievements.empty());
    EXPECT_EQ(LevelHost::playerSpriteNames, (std::array<std::string, 2>{"puffet", "vaviz"}));
}

} // namespace
} // namespace puffet

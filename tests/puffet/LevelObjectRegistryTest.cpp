#include "puffet/LevelObjectRegistry.h"

#include "puffet/Assets.h"

#include <gtest/gtest.h>
#include <set>

using puffet::BlockArgument;
using puffet::LevelObjectRegistry;
using Status = LevelObjectRegistry::Status;

namespace {

// Remembers the letter it was built with, which shows whether the argument arrived, and has a
// numeric member for the engine's setters to write.
struct TestBlock : zarn::ZarnObj {
    explicit TestBlock(std::string name, std::string letter = "")
        : ZarnObj(std::move(name)), letter(std::move(letter)) {}
    std::string letter;
    double speed = 0;
};

LevelObjectRegistry::Constructor testBlock(const std::string& name) {
    // The name is captured by value because the returned function outlives this call. The letter
    // is read only in Letter form; any other form gives "A".
    return [name](const BlockArgument& argument) {
        return std::make_shared<TestBlock>(
            name, argument.form == BlockArgument::Form::Letter ? argument.letter : "A");
    };
}

} // namespace

TEST(LevelObjectRegistryTest, KnowsEveryClassByItsFullName) {
    const auto& names = LevelObjectRegistry::typeNames();
    EXPECT_EQ(names.size(), 110u);
    // A set drops repeats, so equal sizes prove that the names are unique.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no name twice";
    // Counts names by the part before the last dot, so puffet.blocks.Lr counts for puffet.blocks.
    // The packages add up to the total: 27 + 18 + 8 + 52 + 5 = 110.
    std::map<std::string, int> perPackage;
    for (const std::string& name : names)
        ++perPackage[name.substr(0, name.rfind('.'))];
    EXPECT_EQ(perPackage, (std::map<std::string, int>{{"puffet.blocks", 27},
                                                      {"puffet.enemies", 18},
                                                      {"puffet.players", 8},
                                                      {"puffet.puzzles", 52},
                                                      {"puffet.triggers", 5}}));
    const LevelObjectRegistry registry;
    EXPECT_EQ(registry.status("puffet.puzzles.StarSprite"), Status::NotBuilt);
    EXPECT_EQ(registry.status("puffet.triggers.AchievementTrigger"), Status::Unknown) << "the common base";
    EXPECT_EQ(registry.status("puffet.puzzles.KeyA"), Status::Unknown) << "colour letters are the factory's";
    EXPECT_EQ(registry.notBuilt().size(), 110u);
}

TEST(LevelObjectRegistryTest, ClassesAreFilledInAsTheyAreBuilt) {
    LevelObjectRegistry registry;
    registry.add("puffet.blocks.Lr", testBlock("puffet.blocks.Lr"),
                 {{"speed", zarn::ObjectRegistry::member(&TestBlock::speed)}});
    registry.add("puffet.puzzles.Key", testBlock("puffet.puzzles.Key"));

    EXPECT_EQ(registry.status("puffet.blocks.Lr"), Status::Built);
    EXPECT_EQ(registry.status("puffet.enemies.Lr"), Status::NotBuilt) << "the enemy is another class";
    EXPECT_EQ(registry.create("puffet.blocks.Lr")->className, "puffet.blocks.Lr");
    EXPECT_EQ(registry.create("puffet.enemies.Lr"), nullptr);
    EXPECT_EQ(registry.create("puffet.blocks.Nothing"), nullptr);

    // "C" differs from the "A" that the constructor falls back on, so finding it in the key proves
    // that the argument was passed through.
    BlockArgument letterC;
    letterC.form = BlockArgument::Form::Letter;
    letterC.letter = "C";
    const auto key = std::dynamic_pointer_cast<TestBlock>(registry.create("puffet.puzzles.Key", letterC));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->letter, "C");

    // The world builds and sets members through the engine's form of the same table.
    const auto& engine = registry.engineTable();
    const auto body = engine.create("puffet.blocks.Lr");
    ASSERT_TRUE(body);
    ASSERT_TRUE(engine.members("puffet.blocks.Lr"));
    // The setter takes its value as text and returns true once it has set the member; "2.5" ends
    // up as the number 2.5.
    EXPECT_TRUE(engine.members("puffet.blocks.Lr")->at("speed")(*body, "2.5"));
    EXPECT_EQ(std::dynamic_pointer_cast<TestBlock>(body)->speed, 2.5);
    EXPECT_EQ(engine.create("puffet.enemies.Lr"), nullptr);
    // Two of the 110 names were added, which leaves 108. The failed create calls above change
    // nothing.
    EXPECT_EQ(registry.notBuilt().size(), 108u);
}

TEST(LevelObjectRegistryTest, NamesThatMakeNoObjectAreReportedAndNeverCrash) {
    LevelObjectRegistry registry;
    registry.add("puffet.blocks.Wall", testBlock("puffet.blocks.Wall"));
    // An empty report means there is nothing to complain about, and the other two texts tell a
    // listed but unbuilt class from a misspelt name.
    EXPECT_EQ(registry.report("puffet.blocks.Wall"), "");
    EXPECT_NE(registry.report("puffet.enemies.Chaser").find("not built yet"), std::string::npos);
    EXPECT_NE(registry.report("puffet.blocks.Wal").find("no level object is called"), std::string::npos);
    // add throws for a name outside the list, so a typing mistake shows up at registration and not
    // as a missing object in a level.
    EXPECT_THROW(registry.add("puffet.blocks.Wal", testBlock("x")), std::invalid_argument);
    EXPECT_THROW(registry.add("puffet.blocks.Ud", nullptr), std::invalid_argument);
}

TEST(LevelObjectRegistryTest, TheGameHoldsOneRegistryInItsAssets) {
    std::vector<std::string> waiting = puffet::Assets::levelObjects.notBuilt();
    std::string list;
    for (const std::string& name : waiting)
        list += "\n  " + name;
    // A list to read, not a failure: level-object classes arrive over time.
    std::cout << waiting.size() << " of 110 level-object classes are not built yet:" << list << '\n';
    for (const std::string& name : LevelObjectRegistry::typeNames())
        EXPECT_NE(puffet::Assets::levelObjects.status(name), Status::Unknown) << name;
}

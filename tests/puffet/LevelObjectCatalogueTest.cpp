/*
 * Checks the level-object classes that the catalogue puts into a registry: that each is created
 * under its full name and has the expected base class, tags, kind, collision type, art and passage
 * rules. The tests fill registries of their own and create bodies from them by name, so they share
 * no objects. A parameterised suite covers the properties that can be written as a row of a table,
 * and the plain tests cover the rest.
 */
#include "puffet/LevelObjectCatalogue.h"

#include "puffet/base/PuffetBlock.h"
#include "puffet/base/PuffetEnemy.h"

#include <gtest/gtest.h>
#include <vector>

namespace puffet {
namespace {

// Makes an argument in Direction form, where the direction is an arrow's key code. In the table
// below 37 gives the Spikes their left-facing art and 38 gives the Exit its upward one.
BlockArgument direction(int keyCode) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Direction;
    argument.direction = keyCode;
    return argument;
}

// Returns a newly filled registry by value, so nothing a test does with it carries over to
// another.
LevelObjectRegistry filled() {
    LevelObjectRegistry registry;
    LevelObjectCatalogue::fill(registry);
    return registry;
}

TEST(LevelObjectCatalogueTest, EveryBuiltClassIsFoundUnderItsOwnName) {
    const LevelObjectRegistry registry = filled();
    int built = 0;
    for (const std::string& name : LevelObjectRegistry::typeNames()) {
        // Listed names whose class has not been registered are passed over here; another test
        // covers how they are reported.
        if (registry.status(name) != LevelObjectRegistry::Status::Built) continue;
        ++built;
        const auto body = registry.create(name);
        ASSERT_TRUE(body) << name;
        EXPECT_EQ(body->className, name) << "the class tag and the stage's family tests read this name";
        EXPECT_TRUE(dynamic_cast<PuffetBlock*>(body.get())) << name << " is a level object";
    }
    // Without this lower bound the loop would also pass if the catalogue registered nothing at
    // all. It is not an exact count, so new classes can be added without touching it.
    EXPECT_GE(built, 29);
}

TEST(LevelObjectCatalogueTest, ThePackageTellsTheEnemyFromTheBlockOfTheSameName) {
    const LevelObjectRegistry registry = filled();
    // Both names end in Lr, so a lookup that ignored the package would hand back the same class
    // for both.
    const auto enemy = registry.create("puffet.enemies.Lr");
    const auto block = registry.create("puffet.blocks.Lr");
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(dynamic_cast<PuffetEnemy*>(enemy.get())) << "the package tells the enemy from the block";
    EXPECT_FALSE(dynamic_cast<PuffetEnemy*>(block.get()));
}

TEST(LevelObjectCatalogueTest, NamesWithoutAClassAreReportedNotBuilt) {
    const LevelObjectRegistry registry = filled();
    // The list shrinks as classes are added and may become empty, in which case only the check
    // after the loop remains.
    for (const std::string& name : registry.notBuilt()) {
        EXPECT_EQ(registry.create(name), nullptr) << name;
        EXPECT_NE(registry.report(name).find("not built"), std::string::npos) << name;
    }
    // A name that is in no list gives null as well, not an exception.
    EXPECT_EQ(registry.create("puffet.blocks.Nonsense"), nullptr);
}

// One row of the table: what to create, and what the finished body must look like. An empty
// argument stands for an object placed without a direction or letter.
struct BodyCase {
    const char* typeName;
    BlockArgument argument;
    // Compared as a whole vector, so the order of the tags and any repeats count. The first is the
    // class name without its package, in lower case: puffet.blocks.Wall gives "wall".
    std::vector<std::string> refs;
    zarn::ObjType kind;
    zarn::ColType collision;
    const char* art;
};

class CatalogueBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(CatalogueBodies, HaveTheirKindTagsAndArt) {
    const BodyCase& c = GetParam();
    // The registry is a temporary that is gone after this statement; the body is held by its own
    // pointer and does not depend on it.
    const auto body = filled().create(c.typeName, c.argument);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->refs, c.refs);
    EXPECT_EQ(body->_objType, c.kind);
    EXPECT_EQ(body->colType(), c.collision);
    // A cast to a reference throws if the body is not a PuffetBlock, which fails the case instead
    // of reading a wrong type.
    EXPECT_EQ(dynamic_cast<PuffetBlock&>(*body).spriteName, c.art);
}

using zarn::ColType;
using zarn::ObjType;
// Spikes and Exit appear twice to show what the argument changes: without one they use "FourDir"
// and "ExitDown", with one "SpikesLeft" and "ExitUp", while tags, kind and collision type stay the
// same. In these rows everything tagged "physobj" is DYNAMIC and everything tagged "background" is
// a FIELD. When a class gains or loses a tag, its row has to follow, including the position of the
// tag.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueBodies,
    ::testing::Values(
        BodyCase{"puffet.blocks.Wall", {}, {"wall", "solid"}, ObjType::STATIC, ColType::STICKY, "FourDir"},
        BodyCase{"puffet.blocks.FourDir",
                 {},
                 {"fourdir", "physobj", "solid"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{"puffet.blocks.UdReversedSpikey",
                 {},
                 {"udreversedspikey", "physobj", "solid"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "UdReversedSpikey"},
        BodyCase{"puffet.blocks.OneWayUp",
                 {},
                 {"onewayup", "oneway", "solid"},
                 ObjType::STATIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{
            "puffet.blocks.Spikes", {}, {"spikes", "solid"}, ObjType::STATIC, ColType::STICKY, "FourDir"},
        BodyCase{"puffet.blocks.Spikes",
                 direction(37),
                 {"spikes", "solid"},
                 ObjType::STATIC,
                 ColType::STICKY,
                 "SpikesLeft"},
        BodyCase{"puffet.blocks.Swinger",
                 {},
                 {"swinger", "physobj", "solid"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{"puffet.blocks.RotatorHorz",
                 {},
                 {"rotatorhorz", "physobj", "solid"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "RotatorHorzS"},
        BodyCase{"puffet.blocks.RotatorVert",
                 {},
                 {"rotatorvert", "physobj", "solid"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "RotatorVertS"},
        BodyCase{"puffet.puzzles.NoBlockField",
                 {},
                 {"noblockfield", "solid"},
                 ObjType::STATIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{"puffet.puzzles.Exit",
                 direction(38),
                 {"exit", "background"},
                 ObjType::FIELD,
                 ColType::FIELD_WITHIN,
                 "ExitUp"},
        BodyCase{"puffet.puzzles.Exit",
                 {},
                 {"exit", "background"},
                 ObjType::FIELD,
                 ColType::FIELD_WITHIN,
                 "ExitDown"},
        BodyCase{
            "puffet.puzzles.Star", {}, {"star", "background"}, ObjType::FIELD, ColType::FIELD, "FourDir"},
        BodyCase{"puffet.enemies.Squisher",
                 {},
                 {"squisher", "solid", "enemy"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "Jumper"},
        BodyCase{"puffet.enemies.Chaser",
                 {},
                 {"chaser", "solid", "enemy"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "Jumper"},
        BodyCase{"puffet.enemies.Puncher",
                 {},
                 {"puncher", "solid", "enemy"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "Jumper"},
        // The partners carry "player" twice, so what acts on the character acts on them too.
        BodyCase{"puffet.players.PuffetReversed",
                 {},
                 {"puffetreversed", "physobj", "player", "player"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{"puffet.players.VavizReversed",
                 {},
                 {"vavizreversed", "physobj", "player", "player"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "FourDir"},
        BodyCase{"puffet.players.PuffetGravityAffected",
                 {},
                 {"puffetgravityaffected", "physobj", "solid", "physobj", "solid", "player"},
                 ObjType::DYNAMIC,
                 ColType::STICKY,
                 "FourDir"}));

TEST(LevelObjectCatalogueTest, TheInvincibleBlockSmashesBreakables) {
    const auto block = filled().create("puffet.blocks.FourDirInvincible");
    EXPECT_TRUE(block->hasRef("invincibleblock"));
    // A bare object without the "breakable" tag is enough, because the effect is called on it
    // directly and no matching by tag takes place.
    zarn::ZarnObj breakable("test.Breakable");
    // Asserted, not just expected, because front on an empty list is undefined behaviour.
    ASSERT_EQ(block->affectors.size(), 1u);
    EXPECT_EQ(block->affectors.front().ref, "breakable");
    block->affectors.front().affect(breakable);
    EXPECT_TRUE(breakable.isDead);
}

// One-way blocks carry a flag for each direction, so the opposite one is checked too: a block that
// let everything through would pass the first check alone. The other obstacles name their
// exceptions by tag.
TEST(LevelObjectCatalogueTest, PassageRulesOfFixedObstacles) {
    const LevelObjectRegistry registry = filled();
    EXPECT_TRUE(registry.create("puffet.blocks.OneWayLeft")->allowsLEFT);
    EXPECT_FALSE(registry.create("puffet.blocks.OneWayLeft")->allowsRIGHT);
    // The reversed partners in the table above carry "player" too, so this one entry matches them
    // as well as the character.
    EXPECT_EQ(registry.create("puffet.puzzles.NoBlockField")->exceptions, std::vector<std::string>{"player"});
    EXPECT_EQ(registry.create("puffet.puzzles.PuffetOnly")->exceptions,
              (std::vector<std::string>{"puffet", "puffetreversed"}));
    EXPECT_EQ(registry.create("puffet.puzzles.VavizOnly")->exceptions,
              (std::vector<std::string>{"vaviz", "marshreversed"}));
}

} // namespace
} // namespace puffet

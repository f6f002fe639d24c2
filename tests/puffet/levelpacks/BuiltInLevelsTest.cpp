#include "puffet/Assets.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/levelpacks/QuendleFinal.h"

#include <gtest/gtest.h>
#include <iostream>
#include <string>

using puffet::LevelObjectRegistry;
using puffet::levelpacks::QuendleFinal;

namespace {

// The stage's factory turns a type name into a class (colour letters, directions, the character);
// the class must be one the registry knows. Which character a map names does not matter here.
bool factoryKnows(std::string_view type) {
    const auto spec = puffet::PuffetStage::parseTypeName(std::string(type), 0);
    return spec.isSettings ||
           puffet::Assets::levelObjects.status(spec.className) != LevelObjectRegistry::Status::Unknown;
}

TEST(BuiltInLevels, TypeNamesAreKnownInEveryFormLevelDataUses) {
    const std::pair<const char*, bool> table[] = {
        {"puffet.blocks.Wall", true},
        {"puffet.puzzles.KeyA", true},
        {"puffet.enemies.ClockwiseUp", true},
        {"puffet.puzzles.ExitDown", true},
        {"puffet.players.Player", true},
        {"puffet.enemies.Lr", true},
        {"puffet.puzzles.Wormhole", false},
        {"puffet.Wall", false},
        {"", false},
    };
    for (const auto& [type, known] : table)
        EXPECT_EQ(factoryKnows(type), known) << type;
}

// Maps of worlds not made yet are content still to come: they are listed, not failed. A map that is
// there must name only tilesets the pack holds and types the stage's factory can build.
TEST(BuiltInLevels, EveryMapThatExistsIsSound) {
    const QuendleFinal& pack = QuendleFinal::pack();
    const auto missing = pack.levelsWithoutMap();
    std::cout << missing.size() << " listed levels have no map yet:";
    for (const auto& name : missing)
        std::cout << ' ' << name;
    std::cout << '\n';

    for (const auto& name : pack.levelMapMembers)
        for (const auto& problem : pack.mapProblems(name, factoryKnows))
            ADD_FAILURE() << problem;
}

} // namespace

#include "puffet/Assets.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/levelpacks/QuendleFinal.h"

#include <gtest/gtest.h>
#include <iostream>
#include <string>

using puffet::LevelObjectRegistry;
using puffet::levelpacks::QuendleFinal;

namespace {

// Maps of worlds not made yet are content still to come: they are listed, not failed. A map that is
// there must name only tilesets the pack holds and types the level-object registry knows.
TEST(BuiltInLevels, EveryMapThatExistsIsSound) {
    const QuendleFinal& pack = QuendleFinal::pack();
    const auto missing = pack.levelsWithoutMap();
    std::cout << missing.size() << " listed levels have no map yet:";
    for (const auto& name : missing)
        std::cout << ' ' << name;
    std::cout << '\n';

    const auto typeKnown = [](std::string_view type) {
        return puffet::Assets::levelObjects.status(type) != LevelObjectRegistry::Status::Unknown;
    };
    for (const auto& name : pack.levelMapMembers)
        for (const auto& problem : pack.mapProblems(name, typeKnown))
            ADD_FAILURE() << problem;
}

} // namespace

// Every built-in level holds three eggs: the heads-up display has three egg counters, and a level
// with fewer leaves one dark after its last egg is taken.
#include "support/BuiltInLevels.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

int eggsIn(const std::string& mapText) {
    pugi::xml_document map;
    if (!map.load_string(mapText.c_str())) return -1;
    int eggs = 0;
    for (pugi::xml_node group : map.child("map").children("objectgroup"))
        for (pugi::xml_node object : group.children("object"))
            if (std::string(object.attribute("type").value()) == "puffet.puzzles.Star") ++eggs;
    return eggs;
}

TEST(BuiltInLevelEggs, EveryMapHoldsExactlyThree) {
    const auto levels = builtin_levels::all();
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels)
        EXPECT_EQ(eggsIn(level.text), 3) << level.name;
}

} // namespace

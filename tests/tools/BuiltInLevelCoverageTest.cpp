// Every level-object class the game can build stands in at least one built-in map, so each is met in
// play and its proofs run. A type name in a map (SpikesUp, DoorA, ClockwiseUp) names its class through the
// level builder's own naming rule, at the level's place in its world.
#include "puffet/LevelObjectCatalogue.h"
#include "puffet/LevelObjectRegistry.h"
#include "puffet/base/PuffetStage.h"
#include "support/BuiltInLevels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>

namespace {

using puffet::LevelObjectRegistry;
using puffet::PuffetStage;

std::set<std::string> classesIn(const std::string& mapText, int levelIndex) {
    std::set<std::string> classes;
    pugi::xml_document map;
    if (!map.load_string(mapText.c_str())) return classes;
    for (pugi::xml_node group : map.child("map").children("objectgroup"))
        for (pugi::xml_node object : group.children("object"))
            classes.insert(
                PuffetStage::parseTypeName(object.attribute("type").value(), levelIndex).className);
    return classes;
}

// The classes no built-in level holds, each with why. A class that turns up in a map must leave the
// list, so it stays true.
const std::map<std::string, std::string> LEFT_OUT{
    {"puffet.enemies.IntroKing",
     "its fall wins the level five seconds after it lands, whatever eggs are left"},
};

TEST(BuiltInLevelCoverage, EveryBuiltClassStandsInAMap) {
    LevelObjectRegistry registry;
    puffet::LevelObjectCatalogue::fill(registry);
    std::set<std::string> used;
    for (const auto& level : builtin_levels::all())
        used.merge(classesIn(level.text, level.index));

    std::vector<std::string> unused, listedButUsed;
    for (const std::string& name : LevelObjectRegistry::typeNames()) {
        if (registry.status(name) != LevelObjectRegistry::Status::Built) continue;
        if (!used.contains(name) && !LEFT_OUT.contains(name)) unused.push_back(name);
        if (used.contains(name) && LEFT_OUT.contains(name)) listedButUsed.push_back(name);
    }
    EXPECT_THAT(unused, testing::IsEmpty());
    EXPECT_THAT(listedButUsed, testing::IsEmpty()) << "these stand in a map now";
}

} // namespace

/*
 * Feeds level type names, each with a level index, to PuffetStage::parseTypeName and compares the
 * BlockSpec that comes back: a class name, an argument and a settings flag. The parameterised
 * suite covers names that build something, one table row per case, with small helpers that spell
 * out the expected argument. A plain test at the end covers the settings package, whose names
 * build nothing. parseTypeName is called without a stage object, so no level has to be loaded.
 */
#include "puffet/base/PuffetStage.h"

#include <gtest/gtest.h>
#include <string>

namespace puffet {
namespace {

// One row of the table: the two inputs of parseTypeName, then the class name and argument expected
// from them. An argument written as {} is a default-constructed BlockArgument, for names that
// yield no argument.
struct TypeNameCase {
    const char* typeName;
    int levelIndex; // -1: no controller
    const char* className;
    BlockArgument argument;
};

// Sets the form to Letter even when the letter is empty, which is what a plain ColourClear is
// expected to give; Wall, which takes no letter, expects {} instead.
BlockArgument letter(const char* l) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Letter;
    argument.letter = l;
    return argument;
}
// The codes used below are 37 left, 38 up, 39 right and 40 down, so UdUp expects 38.
BlockArgument direction(int code) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Direction;
    argument.direction = code;
    return argument;
}
// Pipe takes two words, vertical first: PipeDownRight gives DOWN and RIGHT in capitals, not
// direction codes.
BlockArgument words(const char* vertical, const char* horizontal) {
    BlockArgument argument;
    argument.form = BlockArgument::Form::Words;
    argument.vertical = vertical;
    argument.horizontal = horizontal;
    return argument;
}

class TypeNameRule : public testing::TestWithParam<TypeNameCase> {};

TEST_P(TypeNameRule, BuildsTheClassWithItsArgument) {
    const TypeNameCase& c = GetParam();
    const PuffetStage::BlockSpec spec = PuffetStage::parseTypeName(c.typeName, c.levelIndex);
    EXPECT_EQ(spec.className, c.className);
    // Checked for each row, so a rule that took a block for a setting fails here even if the class
    // name came out right.
    EXPECT_FALSE(spec.isSettings);
    EXPECT_EQ(spec.argument, c.argument);
}

// The index picks the character by turns: 0 and 2 give Puffet, 1 and 3 give Vaviz. The character
// written in the type name does not matter, so VavizOnly at index 0 becomes PuffetOnly. A
// direction suffix is split off only for certain classes: ExitUp becomes Exit with 38, while
// ButtonUp stays whole.
INSTANTIATE_TEST_SUITE_P(
    Factory, TypeNameRule,
    testing::Values(
        // The character follows the level index; without a controller it is always the first one.
        TypeNameCase{"puffet.players.Player", 0, "puffet.players.Puffet", {}},
        TypeNameCase{"puffet.players.Player", 1, "puffet.players.Vaviz", {}},
        TypeNameCase{"puffet.players.Player", -1, "puffet.players.Puffet", {}},
        TypeNameCase{"gravity.players.Blue", 2, "puffet.players.Puffet", {}},
        TypeNameCase{"puffet.players.PlayerReversed", 1, "puffet.players.VavizReversed", {}},
        TypeNameCase{"puffet.puzzles.VavizOnly", 0, "puffet.puzzles.PuffetOnly", {}},
        TypeNameCase{"puffet.puzzles.PuffetOnly", 3, "puffet.puzzles.VavizOnly", {}},
        // Suffixes that are arguments.
        TypeNameCase{"puffet.puzzles.PipeDownRight", 0, "puffet.puzzles.Pipe", words("DOWN", "RIGHT")},
        TypeNameCase{"puffet.puzzles.PipeUpLeft", 0, "puffet.puzzles.Pipe", words("UP", "LEFT")},
        TypeNameCase{"puffet.enemies.ClockwiseLeft", 0, "puffet.enemies.Clockwise", direction(37)},
        TypeNameCase{"puffet.enemies.CounterClockwiseDown", 0, "puffet.enemies.CounterClockwise",
                     direction(40)},
        TypeNameCase{"puffet.enemies.UdUp", 0, "puffet.enemies.Ud", direction(38)},
        TypeNameCase{"puffet.enemies.RiserDown", 0, "puffet.enemies.Riser", direction(40)},
        TypeNameCase{"puffet.puzzles.ExitUp", 0, "puffet.puzzles.Exit", direction(38)},
        TypeNameCase{"puffet.blocks.SpikesRight", 0, "puffet.blocks.Spikes", direction(39)},
        TypeNameCase{"puffet.puzzles.WeightedPistonLeft", 0, "puffet.puzzles.WeightedPiston", direction(37)},
        // Without a direction word the class's default applies.
        TypeNameCase{"puffet.puzzles.Exit", 0, "puffet.puzzles.Exit", {}},
        TypeNameCase{"puffet.blocks.Spikes", 0, "puffet.blocks.Spikes", {}},
        // Suffixes that are part of a class name.
        TypeNameCase{"puffet.puzzles.ButtonUp", 0, "puffet.puzzles.ButtonUp", {}},
        TypeNameCase{"puffet.blocks.OneWayRight", 0, "puffet.blocks.OneWayRight", {}},
        TypeNameCase{"puffet.puzzles.PistonDownReversed", 0, "puffet.puzzles.PistonDownReversed", {}},
        // Colour letters; plain keys and doors are "A", the plain colour block has none.
        TypeNameCase{"puffet.puzzles.KeyC", 0, "puffet.puzzles.Key", letter("C")},
        TypeNameCase{"puffet.puzzles.Key", 0, "puffet.puzzles.Key", letter("A")},
        TypeNameCase{"puffet.puzzles.DoorF", 0, "puffet.puzzles.Door", letter("F")},
        TypeNameCase{"puffet.puzzles.Door", 0, "puffet.puzzles.Door", letter("A")},
        TypeNameCase{"puffet.blocks.ColourClearB", 0, "puffet.blocks.ColourClear", letter("B")},
        TypeNameCase{"puffet.blocks.ColourClear", 0, "puffet.blocks.ColourClear", letter("")},
        TypeNameCase{"puffet.blocks.Wall", 0, "puffet.blocks.Wall", {}}),
    [](const testing::TestParamInfo<TypeNameCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the dots
        // go.
        std::string name = info.param.typeName;
        std::erase(name, '.');
        // Player appears with several indexes and test names must be unique, so the index is
        // added. Adding 1 turns -1 into 0 and avoids a minus sign: Player without a controller
        // ends in _level0.
        return name + "_level" + std::to_string(info.param.levelIndex + 1);
    });

// The made-up name Whatever shows that the package prefix decides, not a list of known settings.
TEST(TypeNameRule, SettingsNamesBuildNothing) {
    for (const char* name :
         {"puffet.settings.MoveCount", "puffet.settings.Wrap", "puffet.settings.Whatever"}) {
        const PuffetStage::BlockSpec spec = PuffetStage::parseTypeName(name, 0);
        EXPECT_TRUE(spec.isSettings) << name;
        // The full dotted name survives, so a caller can still tell which setting was meant.
        EXPECT_EQ(spec.className, name);
    }
}

} // namespace
} // namespace puffet

/*
 * Fills a registry with the table that leads from the type names in level data to the C++ classes.
 * Each entry pairs a full type name with a Maker, which holds a function that builds the object
 * and a description of how its bodies are copied. Four templates produce the Makers, chosen by
 * what the class can take from the level data: nothing, a direction, a letter or two words. The
 * fill method walks the table and hands both halves of each Maker to the registry. The building
 * functions are only stored at that point; they run when an object is wanted, with that object's
 * BlockArgument.
 */
#include "puffet/LevelObjectCatalogue.h"

#include "puffet/blocks/Chandelier.h"
#include "puffet/blocks/ColourClear.h"
#include "puffet/blocks/Draggable.h"
#include "puffet/blocks/FourDir.h"
#include "puffet/blocks/FourDirInvincible.h"
#include "puffet/blocks/FourDirReversed.h"
#include "puffet/blocks/FourDirReversedSpikey.h"
#include "puffet/blocks/FourDirSpikey.h"
#include "puffet/blocks/Lr.h"
#include "puffet/blocks/LrReversed.h"
#include "puffet/blocks/LrReversedSpikey.h"
#include "puffet/blocks/LrSpikey.h"
#include "puffet/blocks/OneWayDown.h"
#include "puffet/blocks/OneWayLeft.h"
#include "puffet/blocks/OneWayRight.h"
#include "puffet/blocks/OneWayUp.h"
#include "puffet/blocks/Puck.h"
#include "puffet/blocks/RotatorHorz.h"
#include "puffet/blocks/RotatorVert.h"
#include "puffet/blocks/Spikes.h"
#include "puffet/blocks/Swinger.h"
#include "puffet/blocks/Ud.h"
#include "puffet/blocks/UdReversed.h"
#include "puffet/blocks/UdReversedSpikey.h"
#include "puffet/blocks/UdSpikey.h"
#include "puffet/blocks/VavizInCage.h"
#include "puffet/blocks/Wall.h"
#include "puffet/enemies/Chaser.h"
#include "puffet/enemies/Clockwise.h"
#include "puffet/enemies/CounterClockwise.h"
#include "puffet/enemies/Dropper.h"
#include "puffet/enemies/DropperLr.h"
#include "puffet/enemies/DropperUd.h"
#include "puffet/enemies/FigureEight.h"
#include "puffet/enemies/FigureEightReversed.h"
#include "puffet/enemies/Flipper.h"
#include "puffet/enemies/IntroKing.h"
#include "puffet/enemies/Laser.h"
#include "puffet/enemies/Lr.h"
#include "puffet/enemies/MovePlayer.h"
#include "puffet/enemies/MovePlayerReversed.h"
#include "puffet/enemies/Puncher.h"
#include "puffet/enemies/Riser.h"
#include "puffet/enemies/Squisher.h"
#include "puffet/enemies/Ud.h"
#include "puffet/players/Puffet.h"
#include "puffet/players/PuffetGravityAffected.h"
#include "puffet/players/PuffetReversed.h"
#include "puffet/players/Vaviz.h"
#include "puffet/players/VavizReversed.h"
#include "puffet/puzzles/Ambrosia.h"
#include "puffet/puzzles/Breakable.h"
#include "puffet/puzzles/Button.h"
#include "puffet/puzzles/ButtonDown.h"
#include "puffet/puzzles/ButtonLeft.h"
#include "puffet/puzzles/ButtonRight.h"
#include "puffet/puzzles/ButtonUp.h"
#include "puffet/puzzles/Conveyor.h"
#include "puffet/puzzles/ConveyorDown.h"
#include "puffet/puzzles/ConveyorLeft.h"
#include "puffet/puzzles/ConveyorRight.h"
#include "puffet/puzzles/ConveyorUp.h"
#include "puffet/puzzles/Door.h"
#include "puffet/puzzles/Exit.h"
#include "puffet/puzzles/GrabField.h"
#include "puffet/puzzles/InvisOnDown.h"
#include "puffet/puzzles/InvisOnLeft.h"
#include "puffet/puzzles/InvisOnRight.h"
#include "puffet/puzzles/InvisOnUp.h"
#include "puffet/puzzles/Key.h"
#include "puffet/puzzles/NoBlockField.h"
#include "puffet/puzzles/PairBlock.h"
#include "puffet/puzzles/Pipe.h"
#include "puffet/puzzles/Piston.h"
#include "puffet/puzzles/PistonDown.h"
#include "puffet/puzzles/PistonDownReversed.h"
#include "puffet/puzzles/PistonLeft.h"
#include "puffet/puzzles/PistonLeftReversed.h"
#include "puffet/puzzles/PistonRight.h"
#include "puffet/puzzles/PistonRightReversed.h"
#include "puffet/puzzles/PistonUp.h"
#include "puffet/puzzles/PistonUpReversed.h"
#include "puffet/puzzles/Portal.h"
#include "puffet/puzzles/PuffetOnly.h"
#include "puffet/puzzles/Star.h"
#include "puffet/puzzles/Switch.h"
#include "puffet/puzzles/SwitchDown.h"
#include "puffet/puzzles/SwitchDownAlt.h"
#include "puffet/puzzles/SwitchLeft.h"
#include "puffet/puzzles/SwitchLeftAlt.h"
#include "puffet/puzzles/SwitchRight.h"
#include "puffet/puzzles/SwitchRightAlt.h"
#include "puffet/puzzles/SwitchUp.h"
#include "puffet/puzzles/SwitchUpAlt.h"
#include "puffet/puzzles/VavizOnly.h"
#include "puffet/puzzles/VisOnDown.h"
#include "puffet/puzzles/VisOnLeft.h"
#include "puffet/puzzles/VisOnRight.h"
#include "puffet/puzzles/VisOnUp.h"
#include "puffet/puzzles/WeightedPiston.h"
#include "puffet/triggers/AchievementTrigger1.h"
#include "puffet/triggers/AchievementTrigger2.h"
#include "puffet/triggers/AchievementTrigger3.h"
#include "puffet/triggers/AchievementTrigger4.h"
#include "puffet/triggers/AchievementTrigger5.h"

#include <memory>

namespace puffet {

namespace {

using Constructor = LevelObjectRegistry::Constructor;

// A class's constructor from level data, and how its bodies are copied.
struct Maker {
    // The functions stored here capture nothing and use std::make_shared, so each call gives a new
    // object with an owner count of its own, and two walls in a level never share one object
    // through this function.
    Constructor create;
    // The templates below make this from the same T as create, so the two halves of one Maker
    // cannot speak of different classes.
    zarn::BodyCopy copy;
};

// For classes that take nothing from the level data. The argument is accepted because all the
// building functions share one signature, but it is not looked at: a direction given for a Wall is
// dropped without an error. A class that gains a constructor with an argument must therefore move
// to one of the templates below, or its argument will go unused.
template <class T> Maker plain() {
    return {[](const BlockArgument&) { return std::make_shared<T>(); }, zarn::BodyCopy::of<T>()};
}

// A class built with a direction key code; without one, its own default.
template <class T> Maker withDirection() {
    // T must be constructible both from a direction and from nothing, since both calls are
    // compiled whatever the data holds; a class lacking either stops the build at its line in the
    // table. The stated return type turns the pointer to T into one to ZarnObj, so T must also
    // derive from that.
    return {[](const BlockArgument& argument) -> std::shared_ptr<zarn::ZarnObj> {
                // The form says which field of the argument counts, so it is checked before
                // direction is read. For a Laser with form Direction and key code 39, the right
                // arrow in Config's key table, this calls the constructor with 39.
                if (argument.form == BlockArgument::Form::Direction)
                    return std::make_shared<T>(argument.direction);
                // Reached for any form other than Direction, so a letter or a pair of words given
                // to such a class also ends here, and the object starts with whatever its default
                // constructor sets.
                return std::make_shared<T>();
            },
            zarn::BodyCopy::of<T>()};
}

// A class built with a colour letter; without one, its own default.
template <class T> Maker withLetter() {
    // Works like withDirection, but with the letter: T needs one constructor that takes it and one
    // that takes nothing. In the table this serves ColourClear, Key and Door.
    return {[](const BlockArgument& argument) -> std::shared_ptr<zarn::ZarnObj> {
                // For a Key whose argument has form Letter, the letter goes to the constructor as
                // it stands; nothing here checks that it names a known colour, so that is left to
                // the class.
                if (argument.form == BlockArgument::Form::Letter) return std::make_shared<T>(argument.letter);
                // An argument of another form, a direction for example, is not converted to a
                // letter; the class's default applies instead.
                return std::make_shared<T>();
            },
            zarn::BodyCopy::of<T>()};
}

// The pipe, built with its two direction words.
template <class T> Maker withWords() {
    // The one template that passes two values. It is written for any T that takes both words,
    // though the table uses it for Pipe alone.
    return {[](const BlockArgument& argument) -> std::shared_ptr<zarn::ZarnObj> {
                // A single form covers both words, so they are passed together or not at all. The
                // vertical word goes first and the horizontal one second, and this order must
                // match the parameters of the class's constructor.
                if (argument.form == BlockArgument::Form::Words)
                    return std::make_shared<T>(argument.vertical, argument.horizontal);
                // Without the Words form neither field is read, and the pipe takes both of its
                // directions from its default constructor.
                return std::make_shared<T>();
            },
            zarn::BodyCopy::of<T>()};
}

// One row of the table in fill. It ties the name to the class by hand: the compiler checks that
// the class exists and has the constructors its template needs, but not that the text beside it
// names the same class.
struct Entry {
    // Spelled with dots where C++ has double colons, so blocks::Wall becomes puffet.blocks.Wall.
    // The middle part is needed: Lr and Ud stand under both blocks and enemies, and only the full
    // name tells them apart. The text is a string literal, so the pointer stays valid for the
    // whole run.
    const char* typeName;
    Maker make;
};

} // namespace

// Adds to the registry it is given and removes nothing from it. It has to run before level data is
// turned into objects, because a name is known to the registry only once its row has been added.
void LevelObjectCatalogue::fill(LevelObjectRegistry& registry) {
    // To add a class, include its header above and give it a row here, with the template that fits
    // its constructor. The array is local and is built anew on each call; the building functions
    // hold no reference to it, so they remain usable after fill returns.
    const Entry entries[] = {
        {"puffet.blocks.Wall", plain<blocks::Wall>()},
        {"puffet.blocks.FourDir", plain<blocks::FourDir>()},
        {"puffet.blocks.FourDirSpikey", plain<blocks::FourDirSpikey>()},
        {"puffet.blocks.FourDirInvincible", plain<blocks::FourDirInvincible>()},
        {"puffet.blocks.FourDirReversed", plain<blocks::FourDirReversed>()},
        {"puffet.blocks.FourDirReversedSpikey", plain<blocks::FourDirReversedSpikey>()},
        {"puffet.blocks.Ud", plain<blocks::Ud>()},
        {"puffet.blocks.UdSpikey", plain<blocks::UdSpikey>()},
        {"puffet.blocks.UdReversed", plain<blocks::UdReversed>()},
        {"puffet.blocks.UdReversedSpikey", plain<blocks::UdReversedSpikey>()},
        {"puffet.blocks.Lr", plain<blocks::Lr>()},
        {"puffet.blocks.LrSpikey", plain<blocks::LrSpikey>()},
        {"puffet.blocks.LrReversed", plain<blocks::LrReversed>()},
        {"puffet.blocks.LrReversedSpikey", plain<blocks::LrReversedSpikey>()},
        {"puffet.blocks.Chandelier", plain<blocks::Chandelier>()},
        {"puffet.blocks.VavizInCage", plain<blocks::VavizInCage>()},
        {"puffet.blocks.Puck", plain<blocks::Puck>()},
        {"puffet.puzzles.PairBlock", plain<puzzles::PairBlock>()},
        {"puffet.blocks.Draggable", plain<blocks::Draggable>()},
        {"puffet.enemies.IntroKing", plain<enemies::IntroKing>()},
        {"puffet.enemies.Clockwise", withDirection<enemies::Clockwise>()},
        {"puffet.enemies.CounterClockwise", withDirection<enemies::CounterClockwise>()},
        {"puffet.enemies.FigureEight", withDirection<enemies::FigureEight>()},
        {"puffet.enemies.FigureEightReversed", withDirection<enemies::FigureEightReversed>()},
        {"puffet.enemies.Ud", plain<enemies::Ud>()},
        {"puffet.enemies.Lr", plain<enemies::Lr>()},
        {"puffet.enemies.MovePlayer", plain<enemies::MovePlayer>()},
        {"puffet.enemies.MovePlayerReversed", plain<enemies::MovePlayerReversed>()},
        {"puffet.enemies.Squisher", plain<enemies::Squisher>()},
        {"puffet.enemies.Chaser", withDirection<enemies::Chaser>()},
        {"puffet.enemies.Puncher", plain<enemies::Puncher>()},
        {"puffet.enemies.Laser", withDirection<enemies::Laser>()},
        {"puffet.enemies.Flipper", withDirection<enemies::Flipper>()},
        {"puffet.enemies.Riser", withDirection<enemies::Riser>()},
        {"puffet.enemies.Dropper", plain<enemies::Dropper>()},
        {"puffet.enemies.DropperUd", plain<enemies::DropperUd>()},
        {"puffet.enemies.DropperLr", plain<enemies::DropperLr>()},
        {"puffet.blocks.OneWayUp", plain<blocks::OneWayUp>()},
        {"puffet.blocks.OneWayDown", plain<blocks::OneWayDown>()},
        {"puffet.blocks.OneWayLeft", plain<blocks::OneWayLeft>()},
        {"puffet.blocks.OneWayRight", plain<blocks::OneWayRight>()},
        {"puffet.blocks.Spikes", withDirection<blocks::Spikes>()},
        {"puffet.blocks.Swinger", plain<blocks::Swinger>()},
        {"puffet.blocks.RotatorHorz", plain<blocks::RotatorHorz>()},
        {"puffet.blocks.RotatorVert", plain<blocks::RotatorVert>()},
        {"puffet.puzzles.NoBlockField", plain<puzzles::NoBlockField>()},
        {"puffet.puzzles.PuffetOnly", plain<puzzles::PuffetOnly>()},
        {"puffet.puzzles.VavizOnly", plain<puzzles::VavizOnly>()},
        {"puffet.puzzles.Exit", withDirection<puzzles::Exit>()},
        {"puffet.puzzles.Star", plain<puzzles::Star>()},
        {"puffet.blocks.ColourClear", withLetter<blocks::ColourClear>()},
        {"puffet.puzzles.Key", withLetter<puzzles::Key>()},
        {"puffet.puzzles.Door", withLetter<puzzles::Door>()},
        {"puffet.puzzles.Breakable", plain<puzzles::Breakable>()},
        {"puffet.puzzles.VisOnUp", plain<puzzles::VisOnUp>()},
        {"puffet.puzzles.VisOnDown", plain<puzzles::VisOnDown>()},
        {"puffet.puzzles.VisOnLeft", plain<puzzles::VisOnLeft>()},
        {"puffet.puzzles.VisOnRight", plain<puzzles::VisOnRight>()},
        {"puffet.puzzles.InvisOnUp", plain<puzzles::InvisOnUp>()},
        {"puffet.puzzles.InvisOnDown", plain<puzzles::InvisOnDown>()},
        {"puffet.puzzles.InvisOnLeft", plain<puzzles::InvisOnLeft>()},
        {"puffet.puzzles.InvisOnRight", plain<puzzles::InvisOnRight>()},
        {"puffet.puzzles.Switch", plain<puzzles::Switch>()},
        {"puffet.puzzles.SwitchUp", plain<puzzles::SwitchUp>()},
        {"puffet.puzzles.SwitchDown", plain<puzzles::SwitchDown>()},
        {"puffet.puzzles.SwitchLeft", plain<puzzles::SwitchLeft>()},
        {"puffet.puzzles.SwitchRight", plain<puzzles::SwitchRight>()},
        {"puffet.puzzles.SwitchUpAlt", plain<puzzles::SwitchUpAlt>()},
        {"puffet.puzzles.SwitchDownAlt", plain<puzzles::SwitchDownAlt>()},
        {"puffet.puzzles.SwitchLeftAlt", plain<puzzles::SwitchLeftAlt>()},
        {"puffet.puzzles.SwitchRightAlt", plain<puzzles::SwitchRightAlt>()},
        {"puffet.puzzles.Button", plain<puzzles::Button>()},
        {"puffet.puzzles.ButtonUp", plain<puzzles::ButtonUp>()},
        {"puffet.puzzles.ButtonDown", plain<puzzles::ButtonDown>()},
        {"puffet.puzzles.ButtonLeft", plain<puzzles::ButtonLeft>()},
        {"puffet.puzzles.ButtonRight", plain<puzzles::ButtonRight>()},
        {"puffet.puzzles.Piston", plain<puzzles::Piston>()},
        {"puffet.puzzles.PistonUp", plain<puzzles::PistonUp>()},
        {"puffet.puzzles.PistonDown", plain<puzzles::PistonDown>()},
        {"puffet.puzzles.PistonLeft", plain<puzzles::PistonLeft>()},
        {"puffet.puzzles.PistonRight", plain<puzzles::PistonRight>()},
        {"puffet.puzzles.PistonUpReversed", plain<puzzles::PistonUpReversed>()},
        {"puffet.puzzles.PistonDownReversed", plain<puzzles::PistonDownReversed>()},
        {"puffet.puzzles.PistonLeftReversed", plain<puzzles::PistonLeftReversed>()},
        {"puffet.puzzles.PistonRightReversed", plain<puzzles::PistonRightReversed>()},
        {"puffet.puzzles.WeightedPiston", withDirection<puzzles::WeightedPiston>()},
        {"puffet.puzzles.Portal", withDirection<puzzles::Portal>()},
        {"puffet.puzzles.Pipe", withWords<puzzles::Pipe>()},
        {"puffet.puzzles.GrabField", plain<puzzles::GrabField>()},
        {"puffet.puzzles.Ambrosia", plain<puzzles::Ambrosia>()},
        {"puffet.puzzles.Conveyor", plain<puzzles::Conveyor>()},
        {"puffet.puzzles.ConveyorUp", plain<puzzles::ConveyorUp>()},
        {"puffet.puzzles.ConveyorDown", plain<puzzles::ConveyorDown>()},
        {"puffet.puzzles.ConveyorLeft", plain<puzzles::ConveyorLeft>()},
        {"puffet.puzzles.ConveyorRight", plain<puzzles::ConveyorRight>()},
        {"puffet.triggers.AchievementTrigger1", plain<triggers::AchievementTrigger1>()},
        {"puffet.triggers.AchievementTrigger2", plain<triggers::AchievementTrigger2>()},
        {"puffet.triggers.AchievementTrigger3", plain<triggers::AchievementTrigger3>()},
        {"puffet.triggers.AchievementTrigger4", plain<triggers::AchievementTrigger4>()},
        {"puffet.triggers.AchievementTrigger5", plain<triggers::AchievementTrigger5>()},
        {"puffet.players.Puffet", plain<players::Puffet>()},
        {"puffet.players.Vaviz", plain<players::Vaviz>()},
        {"puffet.players.PuffetReversed", plain<players::PuffetReversed>()},
        {"puffet.players.VavizReversed", plain<players::VavizReversed>()},
        {"puffet.players.PuffetGravityAffected", plain<players::PuffetGravityAffected>()},
    };
    // Rows are registered from top to bottom. Each type name stands in the table once, so no row
    // competes with another for a name and the order of the rows does not decide which class a
    // name gets.
    for (const Entry& entry : entries) {
        // This is the only step that uses the type name; it links the name to the function that
        // builds the object.
        registry.add(entry.typeName, entry.make.create);
        // The copy description is handed over without the name, so it is not tied to the text in
        // the row. It is needed for each class as well as the constructor, which is why both are
        // registered in the same pass: a new row cannot bring in one and forget the other.
        registry.addCopy(entry.make.copy);
    }
}

} // namespace puffet

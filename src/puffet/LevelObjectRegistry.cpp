/*
 * Ties a fixed table of packages and class names to constructors and copying rules supplied at run
 * time, and answers lookups against both. The full names are joined once, on first use, and act as
 * the gate for add, so a name in the constructor map is also a known one. An accepted constructor
 * goes to two places: the map that create reads, and the engine's table as a call without an
 * argument. The copying rules sit in a map of their own, keyed by type instead of name.
 */
#include "puffet/LevelObjectRegistry.h"

#include "zarn2D/LevelXml.h"

#include <algorithm>
#include <stdexcept>

namespace puffet {

namespace {

// One package prefix with the short names of its classes. typeNames joins them with a dot, so
// "puffet.blocks" and "Lr" give "puffet.blocks.Lr".
struct Package {
    const char* name;
    std::vector<const char*> classes;
};

// The common base of the achievement triggers is no class level data names.
const std::vector<Package> PACKAGES{
    {"puffet.blocks",
     {"Chandelier",
      "ColourClear",
      "Draggable",
      "FourDir",
      "FourDirInvincible",
      "FourDirReversed",
      "FourDirReversedSpikey",
      "FourDirSpikey",
      "Lr",
      "LrReversed",
      "LrReversedSpikey",
      "LrSpikey",
      "VavizInCage",
      "OneWayDown",
      "OneWayLeft",
      "OneWayRight",
      "OneWayUp",
      "Puck",
      "RotatorHorz",
      "RotatorVert",
      "Spikes",
      "Swinger",
      "Ud",
      "UdReversed",
      "UdReversedSpikey",
      "UdSpikey",
      "Wall"}},
    {"puffet.enemies",
     {"Chaser", "Clockwise", "CounterClockwise", "Dropper", "DropperLr", "DropperUd", "FigureEight",
      "FigureEightReversed", "Flipper", "IntroKing", "Laser", "Lr", "MovePlayer", "MovePlayerReversed",
      "Puncher", "Riser", "Squisher", "Ud"}},
    {"puffet.players",
     {"Player", "PlayerReversed", "Puffet", "PuffetGravityAffected", "PuffetReversed", "Vaviz",
      "VavizReversed", "PlayerSprite"}},
    {"puffet.puzzles",
     {"Ambrosia",
      "Breakable",
      "Button",
      "ButtonDown",
      "ButtonLeft",
      "ButtonRight",
      "ButtonUp",
      "Conveyor",
      "ConveyorDown",
      "ConveyorLeft",
      "ConveyorRight",
      "ConveyorUp",
      "Door",
      "Exit",
      "ExitSprite",
      "GrabField",
      "InvisOnDown",
      "InvisOnLeft",
      "InvisOnRight",
      "InvisOnUp",
      "Key",
      "PuffetOnly",
      "VavizOnly",
      "NoBlockField",
      "PairBlock",
      "Pipe",
      "Piston",
      "PistonDown",
      "PistonDownReversed",
      "PistonLeft",
      "PistonLeftReversed",
      "PistonRight",
      "PistonRightReversed",
      "PistonUp",
      "PistonUpReversed",
      "Portal",
      "Star",
      "StarSprite",
      "Switch",
      "SwitchDown",
      "SwitchDownAlt",
      "SwitchLeft",
      "SwitchLeftAlt",
      "SwitchRight",
      "SwitchRightAlt",
      "SwitchUp",
      "SwitchUpAlt",
      "VisOnDown",
      "VisOnLeft",
      "VisOnRight",
      "VisOnUp",
      "WeightedPiston"}},
    {"puffet.triggers",
     {"AchievementTrigger1", "AchievementTrigger2", "AchievementTrigger3", "AchievementTrigger4",
      "AchievementTrigger5"}},
};

} // namespace

// The match is exact and on the full name: "Lr" alone is unknown, since two packages have a class
// of that name.
bool LevelObjectRegistry::isKnown(std::string_view typeName) {
    const auto& names = typeNames();
    return std::find(names.begin(), names.end(), typeName) != names.end();
}

const std::vector<std::string>& LevelObjectRegistry::typeNames() {
    // The lambda runs on the first call and the result lives until the program ends, so the
    // reference handed out stays valid. The order is that of the table, which notBuilt keeps.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Package& package : PACKAGES)
            for (const char* className : package.classes)
                all.push_back(std::string(package.name) + "." + className);
        return all;
    }();
    return names;
}

void LevelObjectRegistry::add(const std::string& typeName, Constructor create,
                              zarn::ObjectRegistry::MemberTable members) {
    if (!isKnown(typeName))
        throw std::invalid_argument("no level-object class is called \"" + typeName + "\"");
    if (!create) throw std::invalid_argument("\"" + typeName + "\" needs a constructor");
    // The lambda takes its own copy of the constructor, so the move into the map below has to stay
    // after it. Objects the engine makes get a default BlockArgument.
    _engine.add(
        typeName, [create] { return create(BlockArgument{}); }, std::move(members));
    _constructors[typeName] = std::move(create);
}

LevelObjectRegistry::Status LevelObjectRegistry::status(std::string_view typeName) const {
    // std::less<> on the map lets a string_view be looked up without building a string. The
    // constructors are tried first, so the linear search through the names runs just for names
    // that have none.
    if (_constructors.find(typeName) != _constructors.end()) return Status::Built;
    return isKnown(typeName) ? Status::NotBuilt : Status::Unknown;
}

std::shared_ptr<zarn::ZarnObj> LevelObjectRegistry::create(std::string_view typeName,
                                                           const BlockArgument& argument) const {
    const auto found = _constructors.find(typeName);
    return found == _constructors.end() ? nullptr : found->second(argument);
}

std::string LevelObjectRegistry::report(std::string_view typeName) const {
    switch (status(typeName)) {
    case Status::Built:
        return "";
    case Status::NotBuilt:
        return zarn::quotedForMessage(typeName) + " is a level object whose class is not built yet";
    case Status::Unknown:
        // Leaves the switch for the return below it, which gives the function a result on each
        // path.
        break;
    }
    return "no level object is called " + zarn::quotedForMessage(typeName);
}

std::vector<std::string> LevelObjectRegistry::notBuilt() const {
    std::vector<std::string> missing;
    for (const std::string& name : typeNames())
        if (status(name) == Status::NotBuilt) missing.push_back(name);
    return missing;
}

const zarn::BodyCopy* LevelObjectRegistry::copyOf(const zarn::ZarnObj& body) const {
    // The key is the exact type of the object, so a class derived from a registered one finds
    // nothing here until it has an entry of its own.
    const auto found = _copies.find(typeid(body));
    return found == _copies.end() ? nullptr : &found->second;
}

} // namespace puffet

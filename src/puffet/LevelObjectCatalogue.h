#pragma once

#include "puffet/LevelObjectRegistry.h"

namespace puffet {

// The one place that gives the level-object classes their constructors: every class written so far,
// each under its full type name, with the argument its form takes (a direction key code or a colour
// letter; the class's default when the factory found none). Names whose class is not written stay
// known to the registry without a constructor and are reported when a level asks for them.
class LevelObjectCatalogue {
public:
    static void fill(LevelObjectRegistry& registry);
};

} // namespace puffet

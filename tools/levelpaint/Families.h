#pragma once

#include "levelpaint/LevelPainter.h"

#include <string>

namespace levelpaint {

// The forest: earth with a grass top that darkens with depth, stones, roots and fossils in it,
// grass, flowers, bushes and mushrooms along the floors, vines and roots under the ceilings.
Family forestFamily();
// The frozen woods: snow-capped earth over blue rock, ice ledges and ice columns, firs, snowy bushes
// and crystals on the floors, icicles and lanterns under the ceilings.
Family frozenWoodsFamily();
// The desert: sand drifted over temple brickwork carved with glyphs and crossed by striped friezes,
// stone slabs and columns, vases, torches, cacti and the odd green tuft on the floors.
Family desertFamily();
// The laboratory: riveted wall panels over brickwork, coloured pipes, hazard-striped platforms,
// drums on the floors, lamps and cables under the ceilings.
Family laboratoryFamily();
// Space: alien rock with a glowing crust, craters and crystals, glowing veins through darker rock,
// slab ledges, suckers on the floors and spores under the ceilings.
Family spaceFamily();

// The family of a map by its level name: "world2_..." to "world5_..." have their world's; world 1
// and every other name the forest's.
Family familyForMap(const std::string& mapName);

} // namespace levelpaint

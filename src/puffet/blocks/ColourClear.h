#pragma once

#include "platform/Rectangle.h"
#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::blocks {

// A falling block of one colour letter that destroys, and is destroyed by, a colour block of its
// letter when the two meet, sliding or resting side by side. The plain one (empty letter) carries the
// tag every colour block has, so it clears them all and only another plain one clears it. Under the
// clear-colours setting, clearing the last one wins the level.
class ColourClear : public PuffetBlock {
public:
    explicit ColourClear(std::string letter = "A");

    // Colour blocks still in the level; a new stage zeroes it.
    static inline int colorClearsInLevel = 0;
    static constexpr int WIN_DELAY_MS = 100;

    std::string colourType; // "A" to "F", or "" for the plain one
    // The rectangle widened, and heightened, by EXPAND px on each side: what a resting block reaches.
    platform::Rectangle rectExpandedX, rectExpandedY;
    static constexpr double EXPAND = 5;

    // Falls with gravity; no sound and no out-of-bounds test.
    void updatePos() override;
    void initGfx() override { initGfxRect(spriteName); }
    // The affector of its colour tag: the other colour block leaves the level.
    void killBlock(zarn::ZarnObj& body);
    // A resting block meets the resting bodies beside it, up to EXPAND px away; the stage runs it every
    // frame for each colour block at rest.
    void affectCheckExpanded();
    bool intersectingObjsExpanded(const zarn::ZarnObj& body) const;
};

} // namespace puffet::blocks

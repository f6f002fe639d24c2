#pragma once

#include <cairo.h>

namespace spriteart {

// The exit doorway standing on the bottom of a 32 x 32 space: `open` 0 is shut doors, 1 a fully
// open swirling portal; `swirl` turns the portal (one whole turn per 1.0); `alpha` fades it all.
void paintExitDoor(cairo_t* cr, double open, double swirl, double alpha = 1);

} // namespace spriteart

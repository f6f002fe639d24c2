#pragma once

#include "TileStyle.h"

#include <cairo.h>

namespace tileart {

// One decoration on a transparent tile: style.items[index % count], drawn with a look of its own per
// index (size, count, lean). Things that grow stand on the tile's bottom, things that hang start at
// its top, marks on walls sit in the middle. Throws std::runtime_error for an unknown item.
void paintItem(cairo_t* cr, const TileStyle& style, int index);

} // namespace tileart

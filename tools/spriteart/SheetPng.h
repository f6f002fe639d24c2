#pragma once

#include <cairo.h>
#include <string>

namespace spriteart {

// Writes a cairo image surface (premultiplied ARGB32) as a straight-alpha RGBA PNG whose rows carry no
// filter: the game decodes its sheets at every start, and unfiltered rows decode about twice as fast as
// the adaptive filters of cairo's own writer, in files no larger. The pixels are the ones cairo writes.
// Throws std::runtime_error when the file cannot be written.
void writeSheetPng(cairo_surface_t* surface, const std::string& path);

} // namespace spriteart

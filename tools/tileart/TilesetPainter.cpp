/*
 * Draws a whole tileset into one image and writes it as a PNG. The layout supplies a list of
 * cells, and each is painted in turn with the origin moved to its own square, so the painters work
 * in coordinates from 0 to 32. A cell's role picks the painter: shapes and items go to other
 * modules, while swatches and markers are drawn here.
 */
#include "TilesetPainter.h"

#include "Decorations.h"
#include "Layouts.h"
#include "Rng.h"
#include "ShapeTiles.h"

#include <cairo.h>
#include <memory>
#include <stdexcept>

namespace tileart {

namespace {

constexpr double T = TILE;

// Flat colours in ramps: the style's colours across, from light to dark down the rows.
void paintSwatch(cairo_t* cr, const TileStyle& s, int index) {
    if (s.colours.empty()) throw std::runtime_error(s.name + ": a swatch layout needs colours");
    Colour c = s.colours[size_t(index % s.columns) % s.colours.size()];
    // Runs from 0 in the top row to 1 in the bottom row. With 7 rows, row 0 is lightened by 0.4,
    // row 3 is the plain colour and row 6 is darkened by 0.45. A single row takes 0.5, which
    // avoids dividing by zero.
    double t = s.rows > 1 ? double(index / s.columns) / (s.rows - 1) : 0.5;
    Colour shade = t < 0.5 ? c.lighter(0.4 * (0.5 - t) * 2) : c.darker(0.45 * (t - 0.5) * 2);
    shade.use(cr);
    cairo_paint(cr);
    Rng rng = Rng::of(s.seed, 0x5a7c, uint64_t(index));
    for (int i = 0; i < 10; ++i) {
        (rng.chance(0.5) ? shade.lighter(0.08) : shade.darker(0.08)).use(cr);
        // Whole-pixel positions from 2 to 27 keep the 2-pixel specks sharp and off the tile's
        // sides.
        cairo_rectangle(cr, int(rng.range(2, T - 4)), int(rng.range(2, T - 4)), 2, 2);
        cairo_fill(cr);
    }
}

// Drafting shapes for sketching a level: full, the four slope halves, a top half and a disc, one
// colour per row, see-through so the layers beneath show.
void paintMarker(cairo_t* cr, const TileStyle& s, int index) {
    if (s.colours.empty()) throw std::runtime_error(s.name + ": a markers layout needs colours");
    Colour c = s.colours[size_t(index / s.columns) % s.colours.size()];
    // The column picks the shape and the row the colour; both repeat when they run out, so column
    // 7 shows the full square again.
    switch (index % s.columns % 7) {
    case 0:
        cairo_rectangle(cr, 1, 1, T - 2, T - 2);
        break;
    case 1:
        cairo_move_to(cr, 1, 1), cairo_line_to(cr, T - 1, 1), cairo_line_to(cr, 1, T - 1);
        break;
    case 2:
        cairo_move_to(cr, 1, 1), cairo_line_to(cr, T - 1, 1), cairo_line_to(cr, T - 1, T - 1);
        break;
    case 3:
        cairo_move_to(cr, 1, 1), cairo_line_to(cr, T - 1, T - 1), cairo_line_to(cr, 1, T - 1);
        break;
    case 4:
        cairo_move_to(cr, T - 1, 1), cairo_line_to(cr, T - 1, T - 1), cairo_line_to(cr, 1, T - 1);
        break;
    case 5:
        cairo_rectangle(cr, 1, 1, T - 2, T / 2 - 1);
        break;
    default:
        cairo_arc(cr, T / 2, T / 2, T / 2 - 2, 0, TAU);
        break;
    }
    cairo_close_path(cr);
    c.withAlpha(0.55).use(cr);
    cairo_fill_preserve(cr);
    c.darker(0.3).use(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A 2-pixel line on a path 1 pixel in just reaches the tile's side without being cut. Stroking
    // also clears the path, which cairo_save does not cover, so the next cell starts with an empty
    // one.
    cairo_stroke(cr);
}

// Shapes read the neighbour code, and solid ones the variant too. For swatches and markers the
// variant is an index that the style's column count splits into column and row.
void paintCell(cairo_t* cr, const TileStyle& s, const Cell& cell) {
    switch (cell.role) {
    case Cell::Role::Shape:
        if (s.shape == "pipe")
            paintPipeTile(cr, s, cell.code);
        else if (s.shape == "solid")
            paintSolidTile(cr, s, cell.code, cell.variant);
        else
            throw std::runtime_error(s.name + ": unknown shape " + s.shape);
        break;
    case Cell::Role::Item:
        paintItem(cr, s, cell.variant);
        break;
    case Cell::Role::Swatch:
        paintSwatch(cr, s, cell.variant);
        break;
    case Cell::Role::Marker:
        paintMarker(cr, s, cell.variant);
        break;
    }
}

} // namespace

void paintTileset(const TileStyle& style, const std::string& pngPath) {
    std::vector<Cell> cells = layoutCells(style.layout, style.columns, style.rows);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.columns * TILE, style.rows * TILE),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    for (size_t i = 0; i < cells.size(); ++i) {
        cairo_save(cr.get());
        // Cells fill the sheet row by row: with 7 columns, cell 9 is column 2 of row 1 and starts
        // at (64, 32).
        cairo_translate(cr.get(), double(i % style.columns) * T, double(i / style.columns) * T);
        cairo_rectangle(cr.get(), 0, 0, T, T);
        // Painters rely on this clip, since inside corners and round pipe bends are drawn as full
        // circles that reach into neighbouring squares.
        cairo_clip(cr.get());
        paintCell(cr.get(), style, cells[i]);
        cairo_restore(cr.get());
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers every cell.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(style.name + ": " + cairo_status_to_string(cairo_status(cr.get())));
    if (cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngPath);
}

} // namespace tileart

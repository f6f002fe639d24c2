/*
 * Paints one square tile of a material with cairo, and small accents to go over it. paintMaterial
 * looks up style.fill in a table of painters and hands the painter two generators: rng, seeded by
 * the style alone, and loose, seeded by the style and the tile number. Shapes that may cross a
 * side take their values from rng or from a seed built on their grid place, so neighbouring tiles
 * meet; loose feeds only shapes kept inside. Each painter fills the whole tile first and layers
 * its detail on top. Both generators are rebuilt from their seeds on each call.
 */
#include "Materials.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace tileart {

namespace {

constexpr double T = TILE;

// Calls draw at (x, y) and at the copies one tile away, so a shape crossing a side reappears opposite.
void wrapped(double x, double y, const std::function<void(double, double)>& draw) {
    // Nine calls cover a 3 by 3 grid of offsets, so a shape over a corner also reaches the other
    // three corners. draw must use values picked beforehand: pulling random numbers inside it
    // would give each copy a different shape and break the seam.
    for (double dx : {-T, 0.0, T})
        for (double dy : {-T, 0.0, T})
            draw(x + dx, y + dy);
}

void fillTile(cairo_t* cr, const Colour& c) {
    c.use(cr);
    cairo_rectangle(cr, 0, 0, T, T);
    cairo_fill(cr);
}

// Only adds the outline to the path; the caller fills it. The matrix stretches a unit circle, and
// restore takes the matrix back while the path stays, since cairo keeps the path outside the saved
// state. The new sub-path stops cairo_arc from joining the circle to an earlier point with a line.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, TAU);
    cairo_restore(cr);
}

// Takes one random number and shifts base towards dark when it is negative, towards light
// otherwise. An amount of 0.12 gives a mixing factor of at most 0.12 / 0.3 = 0.4; amounts above
// 0.3 could pass a factor beyond 1.
Colour tone(const TileStyle& s, Rng& rng, double amount) {
    double t = rng.range(-amount, amount);
    return t < 0 ? s.base.mixed(s.dark, -t / 0.3) : s.base.mixed(s.light, t / 0.3);
}

// Small specks and pebbles kept off the tile's sides.
void specks(cairo_t* cr, const TileStyle& s, Rng& rng, int count, int pebbles) {
    for (int i = 0; i < count; ++i) {
        (rng.chance(0.5) ? s.dark : s.light).withAlpha(0.55).use(cr);
        double size = rng.chance(0.7) ? 1 : 2;
        // The upper bound allows for the size and floor moves the square to whole units, so a
        // 2-unit speck still ends at least 2 units before the far side.
        cairo_rectangle(cr, std::floor(rng.range(2, T - 2 - size)), std::floor(rng.range(2, T - 2 - size)),
                        size, size);
        cairo_fill(cr);
    }
    for (int i = 0; i < pebbles; ++i) {
        // The widest pebble reaches 2.6 * 1.3 = 3.38 from its centre, so a centre 6 units in keeps
        // it clear of the sides.
        double x = rng.range(6, T - 6), y = rng.range(6, T - 6), r = rng.range(1.4, 2.6);
        s.dark.use(cr);
        ellipse(cr, x, y, r * 1.3, r);
        cairo_fill(cr);
        s.light.withAlpha(0.7).use(cr);
        ellipse(cr, x - r * 0.3, y - r * 0.4, r * 0.5, r * 0.35);
        cairo_fill(cr);
    }
}

// Horizontal lines that wave with the tile's period, so they run on into the next tile.
void wavyLine(cairo_t* cr, double y0, double amplitude, int waves, double phase) {
    // Builds the path only; the caller sets the pen and strokes. A whole number of waves gives the
    // cosine the same value at x = 0 and x = T, so the line leaves one side at the height where it
    // enters the other.
    for (double x = 0; x <= T; x += 1) {
        double y = y0 + amplitude * std::cos(TAU * waves * x / T + phase);
        x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
}

void flat(cairo_t* cr, const TileStyle& s, Rng&, Rng& loose) {
    fillTile(cr, s.base);
    specks(cr, s, loose, int(s.number("specks", 0)), 0);
}

void speckle(cairo_t* cr, const TileStyle& s, Rng&, Rng& loose) {
    fillTile(cr, s.base);
    int strata = int(s.number("strata", 0));
    // Lines sit in the middle of equal bands: 4 strata on a 32-unit tile give 4, 12, 20 and 28,
    // which keeps the spacing even from tile to tile. With 0 the loop does not run, so nothing is
    // divided by it.
    for (int i = 0; i < strata; ++i) {
        s.dark.withAlpha(0.35).use(cr);
        cairo_set_line_width(cr, 1.3);
        wavyLine(cr, (i + 0.5) * T / strata, 0.8, 1, 0);
        cairo_stroke(cr);
    }
    specks(cr, s, loose, int(s.number("specks", 26)), int(s.number("pebbles", 2)));
}

void sand(cairo_t* cr, const TileStyle& s, Rng&, Rng& loose) {
    fillTile(cr, s.base);
    cairo_set_line_width(cr, 1);
    // The dark line goes first, one unit lower, and the light one over it, so each ripple looks
    // like a lit ridge with a shadow beneath.
    for (double y0 : {7.0, 17.0, 27.0}) {
        s.dark.withAlpha(0.3).use(cr);
        wavyLine(cr, y0 + 1, 1.2, 2, 0);
        cairo_stroke(cr);
        s.light.withAlpha(0.55).use(cr);
        wavyLine(cr, y0, 1.2, 2, 0);
        cairo_stroke(cr);
    }
    specks(cr, s, loose, int(s.number("specks", 18)), int(s.number("pebbles", 0)));
}

void bricks(cairo_t* cr, const TileStyle& s, Rng&, Rng&) {
    double bw = s.number("brick_w", 16), bh = s.number("brick_h", 8);
    double cracks = s.number("cracks", 0), glyphs = s.number("glyphs", 0), tones = s.number("tones", 0.12);
    // Bricks run on across the sides when bw divides T and bh goes into T an even number of times,
    // since odd courses are shifted by half a brick. The defaults 16 and 8 on a 32-unit tile give
    // 2 bricks and 4 courses.
    int perRow = std::max(1, int(T / bw));
    fillTile(cr, s.colour("mortar", s.dark));
    cairo_save(cr);
    if (s.number("slant", 0) != 0) {
        // Each course shifts by its height, so after a tile's height the pattern is back in step.
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, 1, 0, 1, 1, 0, 0); // x' = x + y
        cairo_transform(cr, &shear);
    }
    for (int r = 0; r < int(T / bh); ++r) {
        double offset = (r % 2) * bw / 2;
        // The extra bricks on the left fill the gap opened by the half-brick offset and by the
        // slant, which moves lower courses right by up to T. With 16-unit bricks they start 64
        // units out.
        for (int k = -4; k < perRow + 4; ++k) {
            double x = offset + k * bw, y = r * bh;
            // Seeding by course and wrapped column gives bricks one tile apart the same tone,
            // glyph and crack, so a brick cut by one side continues on the other. The double
            // modulo handles negative k: with perRow 2, k = -1 gives (-1 + 2) % 2 = 1.
            Rng brick = Rng::of(s.seed, r, ((k % perRow) + perRow) % perRow);
            tone(s, brick, tones).use(cr);
            cairo_rectangle(cr, x + 1, y + 1, bw - 2, bh - 2);
            cairo_fill(cr);
            s.light.withAlpha(0.45).use(cr);
            cairo_rectangle(cr, x + 1, y + 1, bw - 2, 1);
            cairo_fill(cr);
            s.dark.withAlpha(0.4).use(cr);
            cairo_rectangle(cr, x + 1, y + bh - 2, bw - 2, 1);
            cairo_fill(cr);
            if (brick.chance(glyphs)) {
                s.dark.withAlpha(0.6).use(cr);
                double cx = x + bw / 2, cy = y + bh / 2, g = std::min(bw, bh) * 0.28;
                cairo_move_to(cr, cx, cy - g);
                cairo_line_to(cr, cx + g, cy);
                cairo_line_to(cr, cx, cy + g);
                cairo_line_to(cr, cx - g, cy);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            // Here cracks is a chance per brick, whereas plates reads the same setting as a number
            // of cracks.
            if (brick.chance(cracks)) {
                s.dark.withAlpha(0.8).use(cr);
                cairo_set_line_width(cr, 1);
                cairo_move_to(cr, x + brick.range(3, bw - 3), y + 1.5);
                cairo_line_to(cr, x + brick.range(3, bw - 3), y + bh / 2);
                cairo_line_to(cr, x + brick.range(3, bw - 3), y + bh - 1.5);
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

void blocks(cairo_t* cr, const TileStyle& s, Rng&, Rng& loose) {
    int n = std::max(1, int(s.number("blocks", 1)));
    double size = T / n;
    fillTile(cr, s.colour("mortar", s.dark));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The seed uses the stone's grid place and not the tile number, so a stone keeps its
            // tone on every tile; only the specks differ.
            Rng stone = Rng::of(s.seed, i, j);
            double x = i * size + 1, y = j * size + 1, w = size - 2, r = std::min(4.0, size / 5);
            // Only the top and left edges move by inset; the right and bottom edges stay where
            // they are.
            auto path = [&](double inset) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + w - r, y + r + inset, r, -TAU / 4, 0);
                cairo_arc(cr, x + w - r, y + w - r, r, 0, TAU / 4);
                cairo_arc(cr, x + r + inset, y + w - r, r, TAU / 4, TAU / 2);
                cairo_arc(cr, x + r + inset, y + r + inset, r, TAU / 2, TAU * 0.75);
                cairo_close_path(cr);
            };
            // Three layers make the bevel. On a 30-unit stone dark fills everything, light covers
            // 0 to 28 and the toned face 1.5 to 28.5, which leaves a 1.5-unit light rim at the top
            // and left and a dark one at the right and bottom. Each restore drops its clip, or the
            // next stone would be cut away.
            s.dark.use(cr);
            path(0);
            cairo_fill(cr);
            s.light.use(cr);
            path(0);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, x, y, w - 2, w - 2);
            cairo_fill(cr);
            cairo_restore(cr);
            tone(s, stone, 0.1).use(cr);
            path(1.5);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, x + 1.5, y + 1.5, w - 3, w - 3);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    specks(cr, s, loose, int(s.number("specks", 10)), 0);
}

void cobbles(cairo_t* cr, const TileStyle& s, Rng& rng, Rng& loose) {
    fillTile(cr, s.colour("mortar", s.dark));
    const int grid = 3;
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
            // The middle stone touches no side, so it may differ per tile; the others must repeat.
            Rng& pick = i == 1 && j == 1 ? loose : rng;
            // On a 32-unit tile the first column is centred at 5.33 and can move to 3.83 while rx
            // reaches 5.6, so outer stones do cross the sides and need wrapped. The middle stone
            // draws from loose and leaves rng's sequence untouched for the stones after it.
            double cx = (i + 0.5) * T / grid + pick.range(-1.5, 1.5),
                   cy = (j + 0.5) * T / grid + pick.range(-1.5, 1.5);
            double rx = pick.range(4.4, 5.6), ry = pick.range(3.8, 5.0), angle = pick.range(-0.5, 0.5);
            Colour c = tone(s, pick, 0.12);
            wrapped(cx, cy, [&](double x, double y) {
                c.use(cr);
                ellipse(cr, x, y, rx, ry, angle);
                cairo_fill(cr);
                s.light.withAlpha(0.6).use(cr);
                ellipse(cr, x - rx * 0.3, y - ry * 0.35, rx * 0.45, ry * 0.3, angle);
                cairo_fill(cr);
            });
        }
}

void leaf(cairo_t* cr, double x, double y, double rx, double ry, double angle, const Colour& c) {
    c.use(cr);
    ellipse(cr, x, y, rx, ry, angle);
    cairo_fill(cr);
    c.darker(0.25).use(cr);
    cairo_set_line_width(cr, 0.7);
    // The vein follows the leaf's long axis, using the angle that turned the ellipse, and covers
    // 0.8 of rx each way so that it stops short of the tips.
    cairo_move_to(cr, x - std::cos(angle) * rx * 0.8, y - std::sin(angle) * rx * 0.8);
    cairo_line_to(cr, x + std::cos(angle) * rx * 0.8, y + std::sin(angle) * rx * 0.8);
    cairo_stroke(cr);
}

void leaves(cairo_t* cr, const TileStyle& s, Rng& rng, Rng& loose) {
    fillTile(cr, s.dark);
    // The default 30 splits into 10 dark leaves laid first as depth, 20 in base or light over
    // them, and 30 / 4 = 7 per-tile leaves on top.
    int count = int(s.number("leaves", 30));
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, T), y = rng.range(0, T), angle = rng.range(0, TAU);
        double rx = rng.range(3.5, 5.2), ry = rng.range(1.8, 2.8);
        Colour c = i < count / 3 ? s.dark.lighter(0.12) : (rng.chance(0.6) ? s.base : s.light);
        wrapped(x, y, [&](double lx, double ly) { leaf(cr, lx, ly, rx, ry, angle, c); });
    }
    // A few on top that differ per tile, so a crown of leaves does not show its tiles.
    for (int i = 0; i < count / 4; ++i)
        leaf(cr, loose.range(8, T - 8), loose.range(8, T - 8), loose.range(3.5, 5), loose.range(1.8, 2.6),
             loose.range(0, TAU), loose.chance(0.5) ? s.base : s.light);
}

void bark(cairo_t* cr, const TileStyle& s, Rng& rng, Rng&) {
    fillTile(cr, s.base);
    for (int i = 0; i < 6; ++i) {
        double x0 = 3 + i * 5.2 + rng.range(-0.8, 0.8), phase = rng.range(0, TAU);
        // Both passes share x0 and phase, so the light edge runs parallel to its dark groove, 1.6
        // units to the right. One full sine over T brings top and bottom to the same x.
        for (int pass = 0; pass < 2; ++pass) {
            (pass == 0 ? s.dark : s.light.withAlpha(0.5)).use(cr);
            cairo_set_line_width(cr, pass == 0 ? 1.6 : 0.8);
            for (double y = 0; y <= T; y += 1) {
                double x = x0 + pass * 1.6 + 1.1 * std::sin(TAU * y / T + phase);
                y == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
    }
}

void water(cairo_t* cr, const TileStyle& s, Rng& rng, Rng& loose) {
    fillTile(cr, s.base);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        // A ripple is 2 * len wide, so 6 to 12 units, and its centre may lie anywhere, even on a
        // side; hence the wrapped copies.
        double x = rng.range(0, T), y = rng.range(0, T), len = rng.range(3, 6);
        wrapped(x, y, [&](double wx, double wy) {
            s.light.withAlpha(0.5).use(cr);
            cairo_move_to(cr, wx - len, wy);
            cairo_curve_to(cr, wx - len / 2, wy - 1.5, wx + len / 2, wy - 1.5, wx + len, wy);
            cairo_stroke(cr);
        });
    }
    for (int i = 0; i < 3; ++i) {
        s.light.withAlpha(0.6).use(cr);
        cairo_set_line_width(cr, 0.8);
        cairo_new_sub_path(cr);
        // Rings keep their centres 5 units from the sides and their radius below 2, so they can
        // differ per tile without leaving a cut edge.
        cairo_arc(cr, loose.range(5, T - 5), loose.range(5, T - 5), loose.range(0.8, 1.8), 0, TAU);
        cairo_stroke(cr);
    }
}

void ice(cairo_t* cr, const TileStyle& s, Rng& rng, Rng& loose) {
    fillTile(cr, s.base);
    double c0 = rng.range(0, T), width = s.number("shine", 5);
    // Bands move right by T on their way down, so the copies one tile apart join up. With c0 = 10
    // and T = 32, the band from (10, 0) leaves the right side at y = 22, and the copy starting at
    // -22 enters the left side at y = 22.
    for (double c : {c0 - 2 * T, c0 - T, c0, c0 + T}) {
        s.light.withAlpha(0.35).use(cr);
        cairo_move_to(cr, c, 0);
        cairo_line_to(cr, c + width, 0);
        cairo_line_to(cr, c + width + T, T);
        cairo_line_to(cr, c + T, T);
        cairo_close_path(cr);
        cairo_fill(cr);
        s.light.withAlpha(0.25).use(cr);
        cairo_move_to(cr, c + width + 3, 0);
        cairo_line_to(cr, c + width + 4.5, 0);
        cairo_line_to(cr, c + width + 4.5 + T, T);
        cairo_line_to(cr, c + width + 3 + T, T);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    specks(cr, s, loose, 6, 0);
}

void flutes(cairo_t* cr, const TileStyle& s, Rng&, Rng&) {
    fillTile(cr, s.base);
    // The grooves are 8 units apart, and on a 32-unit tile the step from 28 to the next tile's 4
    // is 8 as well. These positions are fixed and do not scale with T.
    for (double x : {4.0, 12.0, 20.0, 28.0}) {
        s.dark.use(cr);
        cairo_rectangle(cr, x - 1.5, 0, 3, T);
        cairo_fill(cr);
        s.light.use(cr);
        cairo_rectangle(cr, x + 1.5, 0, 1, T);
        cairo_fill(cr);
    }
}

void stripes(cairo_t* cr, const TileStyle& s, Rng&, Rng&) {
    // A stripe and its gap take 2 * width, so the pattern repeats across tiles when that divides
    // T: 8 gives 16, which fits twice into 32. Both loops step by this amount, so it must be above
    // zero.
    double width = s.number("stripe", 8);
    fillTile(cr, s.base);
    // Only 0 selects level stripes; any other angle gives the same 45-degree slant.
    if (s.number("angle", 45) == 0) {
        for (double y = 0; y < T; y += 2 * width) {
            s.accent.use(cr);
            cairo_rectangle(cr, 0, y + width, T, width);
            cairo_fill(cr);
            s.dark.withAlpha(0.5).use(cr);
            cairo_rectangle(cr, 0, y + width - 0.5, T, 1);
            cairo_rectangle(cr, 0, y + 2 * width - 0.5, T, 1);
            cairo_fill(cr);
        }
        return;
    }
    s.accent.use(cr);
    // Each band moves left by T on its way down, so bands have to start beyond T at the top to
    // fill the lower right of the tile.
    for (double c = 0; c < 3 * T; c += 2 * width) {
        cairo_move_to(cr, c, 0);
        cairo_line_to(cr, c + width, 0);
        cairo_line_to(cr, c + width - T, T);
        cairo_line_to(cr, c - T, T);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void plates(cairo_t* cr, const TileStyle& s, Rng& rng, Rng&) {
    int n = std::max(1, int(s.number("panels", 1)));
    double size = T / n;
    bool rivets = s.number("rivets", 1) != 0;
    fillTile(cr, s.dark);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x = i * size, y = j * size;
            s.light.use(cr);
            cairo_rectangle(cr, x + 1, y + 1, size - 2, size - 2);
            cairo_fill(cr);
            tone(s, rng, 0.05).use(cr);
            // The face starts 2 units in but ends where the light plate does, at size - 1, so a
            // one-unit highlight remains at the top and left only.
            cairo_rectangle(cr, x + 2, y + 2, size - 3, size - 3);
            cairo_fill(cr);
            // On a 32-unit tile, one or two panels a side have room for rivets; three give a size
            // of 10.67 and get none.
            if (rivets && size >= 16) {
                for (double rx : {x + 4.5, x + size - 4.5})
                    for (double ry : {y + 4.5, y + size - 4.5}) {
                        s.dark.use(cr);
                        cairo_arc(cr, rx + 0.5, ry + 0.5, 1.5, 0, TAU);
                        cairo_fill(cr);
                        s.light.use(cr);
                        cairo_arc(cr, rx, ry, 1.2, 0, TAU);
                        cairo_fill(cr);
                    }
            }
        }
    double cracks = s.number("cracks", 0);
    s.dark.darker(0.3).use(cr);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < int(cracks); ++i) {
        double x = rng.range(8, 24), y = rng.range(8, 24);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k) {
            x += rng.range(-5, 5);
            y += rng.range(-5, 5);
            // The drawn point is clamped, not x and y themselves, so a crack that wanders out runs
            // along the 3-unit margin: from 8, three steps of -5 lead to -7, drawn at 3.
            cairo_line_to(cr, std::clamp(x, 3.0, T - 3), std::clamp(y, 3.0, T - 3));
        }
        cairo_stroke(cr);
    }
}

void crate(cairo_t* cr, const TileStyle& s, Rng&, Rng&) {
    fillTile(cr, s.dark);
    s.base.use(cr);
    cairo_rectangle(cr, 1, 1, T - 2, T - 2);
    cairo_fill(cr);
    s.dark.withAlpha(0.5).use(cr);
    for (double y : {11.0, 21.0})
        cairo_rectangle(cr, 5, y, T - 10, 1);
    cairo_fill(cr);
    s.light.use(cr);
    cairo_set_line_width(cr, 4);
    // The brace comes before the frame, which then covers the corners of its ends.
    cairo_move_to(cr, 5, 5);
    cairo_line_to(cr, T - 5, T - 5);
    cairo_stroke(cr);
    s.light.use(cr);
    // The bars overlap in the corners, which stay filled under cairo's default winding rule
    // because all four rectangles run in the same direction.
    cairo_rectangle(cr, 1, 1, T - 2, 4);
    cairo_rectangle(cr, 1, T - 5, T - 2, 4);
    cairo_rectangle(cr, 1, 1, 4, T - 2);
    cairo_rectangle(cr, T - 5, 1, 4, T - 2);
    cairo_fill(cr);
    s.dark.use(cr);
    for (double x : {3.0, T - 3})
        for (double y : {3.0, T - 3}) {
            cairo_arc(cr, x, y, 1, 0, TAU);
            cairo_fill(cr);
        }
    s.dark.withAlpha(0.6).use(cr);
    cairo_set_line_width(cr, 1);
    // A one-unit pen centred on 5.5 covers exactly 5 to 6, just inside the frame that ends at 5.
    cairo_rectangle(cr, 5.5, 5.5, T - 11, T - 11);
    cairo_stroke(cr);
}

void glow(cairo_t* cr, const TileStyle& s, Rng& rng, Rng&) {
    fillTile(cr, s.base);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        double y0 = 9 + i * 14 + rng.range(-2, 2), phase = rng.range(0, TAU);
        // Three strokes along the same curve, from wide and faint to narrow and solid, build the
        // halo. On a 32-unit tile the lower line's lowest reach is 25 + 3 + 3.5 = 31.5, so the
        // halo stays off the bottom.
        for (auto [width, alpha] : {std::pair{7.0, 0.18}, {3.5, 0.4}, {1.4, 1.0}}) {
            (width < 2 ? s.light : s.accent).withAlpha(alpha).use(cr);
            cairo_set_line_width(cr, width);
            wavyLine(cr, y0, 3, 1, phase);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 5; ++i) {
        s.light.withAlpha(0.7).use(cr);
        cairo_arc(cr, rng.range(3, T - 3), rng.range(3, T - 3), rng.range(0.5, 1), 0, TAU);
        cairo_fill(cr);
    }
}

void tentacle(cairo_t* cr, const TileStyle& s, Rng& rng, Rng&) {
    fillTile(cr, s.base);
    s.light.withAlpha(0.25).use(cr);
    cairo_set_line_width(cr, 3);
    wavyLine(cr, 8, 2, 1, 0);
    cairo_stroke(cr);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The values are taken from rng before wrapped runs, so all copies of a disc match and
            // the discs are the same on every tile.
            double cx = 8 + i * 16 + rng.range(-2, 2), cy = 8 + j * 16 + rng.range(-2, 2),
                   r = rng.range(3, 4.2);
            wrapped(cx, cy, [&](double x, double y) {
                s.light.use(cr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r, 0, TAU);
                cairo_fill(cr);
                s.accent.use(cr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r * 0.55, 0, TAU);
                cairo_fill(cr);
            });
        }
}

// Painters draw what crosses tile sides from `rng`, the same for every tile of a set, and what stays
// off the sides from `loose`, which differs per tile so a wall of one material does not repeat.
using Painter = void (*)(cairo_t*, const TileStyle&, Rng& rng, Rng& loose);

// Built on the first call and kept from then on. The keys are the values style.fill may take, so a
// new painter becomes usable once it is listed here.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"flat", flat},     {"speckle", speckle}, {"sand", sand},     {"bricks", bricks},
        {"blocks", blocks}, {"cobbles", cobbles}, {"leaves", leaves}, {"bark", bark},
        {"water", water},   {"ice", ice},         {"flutes", flutes}, {"stripes", stripes},
        {"plates", plates}, {"crate", crate},     {"glow", glow},     {"tentacle", tentacle},
    };
    return table;
}

} // namespace

void paintMaterial(cairo_t* cr, const TileStyle& style, int tile) {
    auto found = painters().find(style.fill);
    if (found == painters().end()) throw std::runtime_error(style.name + ": unknown fill " + style.fill);
    // An extra draw from rng inside a painter shifts each value taken after it, which changes the
    // look of existing tiles. Only loose depends on the tile number, so painters that ignore it
    // give the same picture for every tile of a style.
    Rng rng = Rng::of(style.seed, 0x5eed), loose = Rng::of(style.seed, 0x1005e, uint64_t(tile));
    found->second(cr, style, rng, loose);
}

// Draws over whatever cr already holds. Variant 0 adds nothing; 1 and 4 give pebbles, 2 and 5 a
// crack, 3 and 6 a patch. The seed takes the full variant, so 1 and 4 place their pebbles
// differently, while the tile number plays no part.
void paintAccent(cairo_t* cr, const TileStyle& s, int variant) {
    if (variant == 0) return;
    Rng rng = Rng::of(s.seed, 0xacce, variant);
    switch (variant % 3) {
    case 1: // a few pebbles
        for (int i = 0; i < 3; ++i) {
            double x = rng.range(10, 22), y = rng.range(10, 22), r = rng.range(1.5, 2.5);
            // The dark ellipse is larger and 0.6 lower, so its rim shows as a shadow below the
            // light one.
            s.dark.withAlpha(0.8).use(cr);
            ellipse(cr, x, y + 0.6, r * 1.25, r);
            cairo_fill(cr);
            s.light.withAlpha(0.8).use(cr);
            ellipse(cr, x, y, r, r * 0.75);
            cairo_fill(cr);
        }
        break;
    case 2: { // a hairline crack
        s.dark.withAlpha(0.7).use(cr);
        cairo_set_line_width(cr, 1);
        // Three steps of at most 4 take the crack no further than x = 27 and y = 25, inside a
        // 32-unit tile.
        double x = rng.range(11, 15), y = rng.range(9, 13);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3; ++k)
            cairo_line_to(cr, x += rng.range(1, 4), y += rng.range(2, 4));
        cairo_stroke(cr);
        break;
    }
    default: // a lighter patch
        s.light.withAlpha(0.3).use(cr);
        ellipse(cr, 16, 16, rng.range(4, 6), rng.range(3, 4));
        cairo_fill(cr);
        break;
    }
}

} // namespace tileart

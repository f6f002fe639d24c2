/*
 * Paints one small decoration into a tile, choosing the painter by name from a table. paintItem
 * turns an index into an item name and a random generator, then calls the painter with the style
 * that supplies the colours. The painters work in tile coordinates with y growing downwards:
 * things that stand on the ground build up from T, things that hang start at 0, and wall pieces
 * sit around 16. They share the caller's cairo context, where source colour and line width stay as
 * the last painter left them, so each painter sets what it needs before drawing. Solid parts are
 * painted over earlier ones, so the order of steps matters.
 */
#include "Decorations.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace tileart {

namespace {

// A double, so that std::clamp in crack gets three arguments of one type.
constexpr double T = TILE;

// A drawing step with the outline that keeps small things readable on any wall.
void fillOutlined(cairo_t* cr, const Colour& fill, const Colour& outline, double width = 1.2) {
    fill.use(cr);
    // Keeps the path for the stroke, which then clears it. Half the stroke lies inside the shape,
    // so a width of 1.2 adds 0.6 around it.
    cairo_fill_preserve(cr);
    outline.use(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Starts its own sub-path, so several circles can join one path without lines between them, and
// gear can add its hole to an open outline.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, TAU);
}

// Scales a unit circle but restores before anything is stroked. The path survives the restore, and
// a later outline has the same width all round. Both radii must be above zero, since cairo rejects
// a scale of zero.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, TAU);
    cairo_restore(cr);
}

// Fills at once and clears the path, so it has to come before or after a shape, not while one is
// being built. Painters call it ahead of the solid part that should sit on top of the light.
void glowAt(cairo_t* cr, double x, double y, double r, const Colour& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    c.withAlpha(0.75).addStop(p, 0);
    c.withAlpha(0).addStop(p, 1);
    cairo_set_source(cr, p);
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

using S = const TileStyle&;

void mushroom(cairo_t* cr, S s, Rng& rng) {
    int count = 1 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        // A lone mushroom is bigger and stands near the middle. Several are smaller and spread
        // from 6 to 26 before jitter: three stand at about 6, 16 and 26.
        double size = count == 1 ? rng.range(8, 11) : rng.range(4.5, 7.5);
        double x =
            count == 1 ? 16 + rng.range(-3, 3) : 6 + i * (20.0 / std::max(1, count - 1)) + rng.range(-1, 1);
        double stem = size * rng.range(0.9, 1.3);
        cairo_rectangle(cr, x - size * 0.28, T - stem - 1, size * 0.56, stem);
        fillOutlined(cr, s.light, s.outline);
        cairo_new_sub_path(cr);
        // With y downwards, the angles from half a turn to a full turn trace the upper half of the
        // circle, and closing the path gives the cap its flat underside. Drawn after the stem, the
        // cap hides the stem's top.
        cairo_arc(cr, x, T - stem, size, TAU / 2, TAU);
        cairo_close_path(cr);
        fillOutlined(cr, s.accent, s.outline);
        s.light.withAlpha(0.9).use(cr);
        for (int k = 0; k < 3; ++k) {
            circle(cr, x + (k - 1) * size * 0.45, T - stem - size * (k == 1 ? 0.6 : 0.35), size * 0.15);
            cairo_fill(cr);
        }
    }
}

void bush(cairo_t* cr, S s, Rng& rng) {
    double w = rng.range(9, 13), h = rng.range(7, 11);
    // The first pass paints the five blobs 1.2 larger in the outline colour and the second paints
    // them over it. What remains is one outline around the whole bush, with no lines where blobs
    // overlap. moss and cloud use the same trick.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 5; ++k) {
            double x = 16 + (k - 2) * w * 0.38, y = T - h * (k % 2 ? 1.1 : 0.75),
                   r = h * (k % 2 ? 0.62 : 0.55);
            circle(cr, x, y, pass == 0 ? r + 1.2 : r);
            (pass == 0 ? s.outline : (k % 2 ? s.light : s.base)).use(cr);
            cairo_fill(cr);
        }
    if (rng.chance(0.5))
        for (int k = 0; k < 3; ++k) {
            circle(cr, 16 + rng.range(-8, 8), T - rng.range(4, h * 1.4), 1.5);
            fillOutlined(cr, s.accent, s.outline, 0.6);
        }
}

void tuft(cairo_t* cr, S s, Rng& rng) {
    int blades = 5 + rng.below(5);
    for (int i = 0; i < blades; ++i) {
        // Blades share out 20 units: five of them start 4 apart, at 6, 10, 14, 18 and 22 before
        // jitter.
        double x = 6 + i * (20.0 / blades) + rng.range(-1, 1), h = rng.range(5, 12), lean = rng.range(-4, 4);
        cairo_move_to(cr, x - 1.8, T);
        // One curve climbs to the tip and the next comes back down, so the blade is 3.6 wide at
        // the ground and runs out to a point.
        cairo_curve_to(cr, x - 1, T - h / 2, x + lean, T - h * 0.8, x + lean * 1.2, T - h);
        cairo_curve_to(cr, x + lean * 0.6, T - h * 0.6, x + 1, T - h / 3, x + 1.8, T);
        cairo_close_path(cr);
        fillOutlined(cr, i % 2 ? s.base : s.light, s.outline, 0.7);
    }
}

void flower(cairo_t* cr, S s, Rng& rng) {
    double x = 16 + rng.range(-5, 5), h = rng.range(10, 18), r = rng.range(2, 3.2);
    s.dark.use(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x, T);
    cairo_curve_to(cr, x - 2, T - h / 2, x + 2, T - h / 2, x, T - h);
    cairo_stroke(cr);
    ellipse(cr, x + 2.5, T - h * 0.4, 2.5, 1.2);
    fillOutlined(cr, s.base, s.outline, 0.6);
    for (int k = 0; k < 5; ++k) {
        // Five petals sit on a ring around the stem's end. With r 2.5 the ring has radius 3, and
        // the centre drawn last, radius 2, covers the petals' inner edges.
        circle(cr, x + r * 1.2 * std::cos(k * TAU / 5), T - h + r * 1.2 * std::sin(k * TAU / 5), r);
        fillOutlined(cr, s.accent, s.outline, 0.6);
    }
    circle(cr, x, T - h, r * 0.8);
    fillOutlined(cr, s.accent2, s.outline, 0.6);
}

void pebble(cairo_t* cr, S s, Rng& rng) {
    int count = 2 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        double rx = rng.range(2, 4), ry = rx * rng.range(0.6, 0.8), x = rng.range(6, 26);
        // Raised by half a unit because the outline adds 0.4 below the ellipse; the pebble then
        // rests on the tile's bottom edge without being cut.
        ellipse(cr, x, T - ry - 0.5, rx, ry);
        fillOutlined(cr, i % 2 ? s.base : s.light, s.outline, 0.8);
    }
}

void crack(cairo_t* cr, S s, Rng& rng) {
    double x = rng.range(10, 22), y = rng.range(6, 12);
    s.outline.withAlpha(0.85).use(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 4; ++k) {
        x = std::clamp(x + rng.range(-5, 5), 3.0, T - 3);
        y += rng.range(3, 6);
        cairo_line_to(cr, x, y);
        // Adds one side crack, then moves the pen back to the fork so the main crack carries on
        // from there.
        if (k == 1) {
            cairo_line_to(cr, x + rng.range(-6, 6), y + rng.range(1, 4));
            cairo_move_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
}

// A stone buried in earth: an uneven outline, shaded below, a glint above.
void rock(cairo_t* cr, S s, Rng& rng) {
    const double cx = 16 + rng.range(-5, 5), cy = 16 + rng.range(-5, 5), r = rng.range(4.5, 8.5);
    const int corners = 6 + rng.below(3);
    const double turn = rng.range(0, TAU);
    // The corner distances are stored because the outline is traced twice, once to fill and once
    // to clip. Drawing new random values the second time would give another shape.
    std::vector<double> reach(static_cast<size_t>(corners));
    for (double& k : reach)
        k = r * rng.range(0.78, 1.1);
    const auto outline = [&] {
        cairo_new_path(cr);
        for (int k = 0; k < corners; ++k) {
            const double a = turn + k * TAU / corners;
            cairo_line_to(cr, cx + reach[size_t(k)] * std::cos(a),
                          cy + reach[size_t(k)] * 0.78 * std::sin(a));
        }
        cairo_close_path(cr);
    };
    outline();
    fillOutlined(cr, s.base, s.outline, 1.1);
    cairo_save(cr);
    // The path has to be traced again, as fillOutlined used it up. The clip keeps shade and glint
    // inside the stone, and the restore below lifts it for whatever is drawn next.
    outline();
    cairo_clip(cr);
    ellipse(cr, cx + r * 0.45, cy + r * 0.6, r, r * 0.62);
    s.dark.withAlpha(0.7).use(cr);
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.35, cy - r * 0.32, r * 0.38, r * 0.22);
    s.light.use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Roots reaching down from the tile's top, each with a side shoot.
void root(cairo_t* cr, S s, Rng& rng) {
    const int strands = 1 + rng.below(3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < strands; ++i) {
        // A single strand gets its own branch because spacing divides by strands - 1. Three
        // strands hang at 6, 16 and 26 before jitter.
        const double x = strands == 1 ? rng.range(10, 22) : 6 + i * (20.0 / (strands - 1)) + rng.range(-2, 2);
        const double len = rng.range(12, 28), bend = rng.range(-6, 6), shoot = rng.range(0.35, 0.6);
        // Estimates a point on the main root for the shoot to leave from. With len 20, bend 5 and
        // shoot 0.5 this is (x + 2, 10), well within half a unit of the curve drawn below.
        const double sx = x + bend * shoot * 0.8, sy = len * shoot, side = rng.chance(0.5) ? 1 : -1;
        // A wide stroke in the outline colour, then a narrower one on top, leaves a rim of 0.8 on
        // both sides. Root and shoot share each stroke, so no rim cuts across the fork.
        for (int pass = 0; pass < 2; ++pass) {
            (pass == 0 ? s.outline : s.accent).use(cr);
            cairo_set_line_width(cr, pass == 0 ? 3.4 : 1.8);
            cairo_move_to(cr, x, 0);
            cairo_curve_to(cr, x - bend * 0.3, len * 0.35, x + bend, len * 0.6, x + bend * 0.7, len);
            cairo_move_to(cr, sx, sy);
            cairo_curve_to(cr, sx + side * 3, sy + 2, sx + side * 5, sy + 5, sx + side * 6, sy + 9);
            cairo_stroke(cr);
        }
    }
    // Puts back cairo's default cap, since the context goes on to other painters.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A shell turned to stone, a rare find deep in the ground.
void fossil(cairo_t* cr, S s, Rng& rng) {
    const double cx = 16 + rng.range(-4, 4), cy = 16 + rng.range(-4, 4), r = rng.range(5.5, 8);
    const double turn = rng.range(0, TAU), hand = rng.chance(0.5) ? 1 : -1;
    circle(cr, cx, cy, r);
    fillOutlined(cr, s.accent2, s.outline, 1.1);
    s.outline.withAlpha(0.8).use(cr);
    cairo_set_line_width(cr, 0.9);
    // Three turns shrink the radius from r to about 0.12 r, so the line stops just short of the
    // centre. The path is empty here, so the first cairo_line_to acts as a move.
    for (double t = 0; t <= 3 * TAU; t += 0.2) { // the spiral, winding in
        const double rr = r * (1 - t / (3.4 * TAU)), a = turn + hand * t;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_stroke(cr);
    for (int k = 0; k < 9; ++k) { // ribs on the outer whorl
        const double a = turn + k * TAU / 9;
        cairo_move_to(cr, cx + r * 0.72 * std::cos(a), cy + r * 0.72 * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
}

void moss(cairo_t* cr, S s, Rng& rng) {
    uint64_t seed = rng.next(); // the outline pass and the fill pass draw the same clumps
    for (int pass = 0; pass < 2; ++pass) {
        Rng shape(seed);
        (pass == 0 ? s.outline : s.base).use(cr);
        for (int k = 0; k < 6; ++k) {
            // Clumps stand 5.2 apart from 3 to 29, close enough to run together along the tile's
            // top.
            double x = 3 + k * 5.2, r = shape.range(2.5, 4.5), y = shape.range(1, 6);
            circle(cr, x, y, pass == 0 ? r + 1 : r);
            cairo_fill(cr);
        }
    }
    s.light.use(cr);
    for (int k = 0; k < 4; ++k) {
        // These come from rng itself, which the clumps moved on by one step only; changing the
        // number of clumps leaves the highlights in place.
        circle(cr, rng.range(4, 28), rng.range(1, 4), 1.2);
        cairo_fill(cr);
    }
}

void vine(cairo_t* cr, S s, Rng& rng) {
    double x = rng.range(8, 24), len = rng.range(16, 30);
    s.dark.use(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x, 0);
    for (double y = 0; y <= len; y += 2)
        cairo_line_to(cr, x + 2.5 * std::sin(y / 4), y);
    cairo_stroke(cr);
    for (double y = 4; y < len; y += 6) {
        // Leaves swap sides along the stem: y 4 gives 1, y 10 gives -1, y 16 gives 1 again. Their
        // x uses the same sine as the stem, so both must change together.
        double side = std::fmod(y, 12) < 6 ? 1 : -1;
        ellipse(cr, x + 2.5 * std::sin(y / 4) + side * 3, y, 2.8, 1.7);
        fillOutlined(cr, s.base, s.outline, 0.6);
    }
}

void leaf(cairo_t* cr, S s, Rng& rng) {
    int count = 2 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        // Moves the origin to the leaf before turning, so the leaf spins about its own middle and
        // not about the tile's corner.
        cairo_translate(cr, rng.range(7, 25), rng.range(7, 25));
        cairo_rotate(cr, rng.range(0, TAU));
        ellipse(cr, 0, 0, 4.5, 2.4);
        fillOutlined(cr, i % 2 ? s.accent : s.base, s.outline, 0.7);
        cairo_restore(cr);
    }
}

void icicle(cairo_t* cr, S s, Rng& rng) {
    int count = 2 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        // Icicles are spread from 5 to 27: three hang at 5, 16 and 27 before jitter, with their
        // wide ends flat on the tile's top.
        double x = 5 + i * (22.0 / std::max(1, count - 1)) + rng.range(-1, 1), w = rng.range(2.5, 4),
               h = rng.range(8, 22);
        cairo_move_to(cr, x - w, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x, h);
        cairo_close_path(cr);
        fillOutlined(cr, s.base, s.outline, 0.8);
        s.light.use(cr);
        // A thin sliver left of the middle, ending at 60% of the length, where the icicle is still
        // wide enough to hold it.
        cairo_move_to(cr, x - w * 0.5, 1);
        cairo_line_to(cr, x - w * 0.1, 1);
        cairo_line_to(cr, x - w * 0.1, h * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void snowflake(cairo_t* cr, S s, Rng& rng) {
    double x = 16 + rng.range(-4, 4), y = 16 + rng.range(-4, 4), r = rng.range(5, 9);
    for (int pass = 0; pass < 2; ++pass) {
        (pass == 0 ? s.outline.withAlpha(0.5) : s.light).use(cr);
        // The first pass lays a wide, half-clear line under the bright one, so the thin arms stand
        // out on pale walls too.
        cairo_set_line_width(cr, pass == 0 ? 2.6 : 1.2);
        for (int k = 0; k < 6; ++k) {
            double a = k * TAU / 6, cx = std::cos(a), sy = std::sin(a);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + r * cx, y + r * sy);
            // Each arm carries a barb at 60% of its length: two strokes 2 units long, one radian
            // to either side of the arm and pointing outwards.
            double bx = x + r * 0.6 * cx, by = y + r * 0.6 * sy;
            cairo_move_to(cr, bx + 2 * std::cos(a + 1), by + 2 * std::sin(a + 1));
            cairo_line_to(cr, bx, by);
            cairo_line_to(cr, bx + 2 * std::cos(a - 1), by + 2 * std::sin(a - 1));
        }
        cairo_stroke(cr);
    }
}

void crystal(cairo_t* cr, S s, Rng& rng) {
    int count = 2 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        double x = 8 + i * (16.0 / std::max(1, count - 1)), h = rng.range(9, 20), w = rng.range(2.5, 4);
        double lean = rng.range(-0.35, 0.35);
        cairo_save(cr);
        // The origin moves to the crystal's foot, so the lean turns it about the point where it
        // meets the ground.
        cairo_translate(cr, x, T);
        cairo_rotate(cr, lean);
        cairo_move_to(cr, -w, 0);
        // The sides stop w below the tip, which sets the slope of the point: with h 12 and w 3
        // they rise to 9, then meet at 12.
        cairo_line_to(cr, -w, -h + w);
        cairo_line_to(cr, 0, -h);
        cairo_line_to(cr, w, -h + w);
        cairo_line_to(cr, w, 0);
        cairo_close_path(cr);
        fillOutlined(cr, s.accent, s.outline, 0.8);
        s.light.withAlpha(0.7).use(cr);
        cairo_rectangle(cr, -w + 1, -h + w, w * 0.6, h - w - 1);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void gauge(cairo_t* cr, S s, Rng& rng) {
    double r = rng.range(6, 9);
    circle(cr, 16, 16, r + 1.5);
    fillOutlined(cr, s.base, s.outline);
    circle(cr, 16, 16, r - 1);
    fillOutlined(cr, s.light, s.dark, 0.8);
    // Negative angles point upwards here, from about 149 to 29 degrees above the right-hand side,
    // so the needle stays in the upper half of the dial.
    double a = rng.range(-2.6, -0.5);
    s.accent.use(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 16 + (r - 2) * std::cos(a), 16 + (r - 2) * std::sin(a));
    cairo_stroke(cr);
}

void vent(cairo_t* cr, S s, Rng& rng) {
    double w = rng.range(16, 24), h = rng.range(10, 16);
    cairo_rectangle(cr, 16 - w / 2, 16 - h / 2, w, h);
    fillOutlined(cr, s.base, s.outline);
    s.outline.use(cr);
    // Slats are 1.5 high with gaps of the same size. For h 12 they start at 12.5, 15.5 and 18.5,
    // inside a frame that runs from 10 to 22.
    for (double y = 16 - h / 2 + 2.5; y < 16 + h / 2 - 2; y += 3) {
        cairo_rectangle(cr, 16 - w / 2 + 2.5, y, w - 5, 1.5);
        cairo_fill(cr);
    }
}

void warning(cairo_t* cr, S s, Rng& rng) {
    double r = rng.range(8, 11), y = 17;
    cairo_move_to(cr, 16, y - r);
    cairo_line_to(cr, 16 + r, y + r * 0.75);
    cairo_line_to(cr, 16 - r, y + r * 0.75);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutlined(cr, s.accent, s.outline, 1.6);
    s.outline.use(cr);
    // Bar and dot scale with the sign: for r 10 the bar runs from 13 to 19 and the dot is centred
    // at 21.5.
    cairo_rectangle(cr, 15, y - r * 0.4, 2, r * 0.6);
    cairo_fill(cr);
    circle(cr, 16, y + r * 0.45, 1.1);
    cairo_fill(cr);
}

void lamp(cairo_t* cr, S s, Rng& rng) {
    double x = 16 + rng.range(-6, 6);
    s.outline.use(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 8);
    cairo_stroke(cr);
    // The light goes down before cap and bulb so that it does not wash over them. The cord ends at
    // 8, inside the cap that starts at 7, which leaves no gap.
    glowAt(cr, x, 13, 12, s.accent);
    cairo_rectangle(cr, x - 3, 7, 6, 3);
    fillOutlined(cr, s.base, s.outline, 0.8);
    circle(cr, x, 13, 3.5);
    fillOutlined(cr, s.accent.lighter(0.5), s.outline, 0.8);
}

void bolt(cairo_t* cr, S s, Rng& rng) {
    int count = 1 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        // One bolt sits in the middle and two sit side by side at 9 and 23. From three on they
        // fill the corners row by row, the third going to (9, 23).
        double x = count == 1 ? 16 : 9 + (i % 2) * 14, y = count <= 2 ? 16 : 9 + (i / 2) * 14;
        circle(cr, x, y, 3);
        fillOutlined(cr, s.light, s.outline, 1);
        s.outline.use(cr);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x - 1.8, y);
        cairo_line_to(cr, x + 1.8, y);
        cairo_stroke(cr);
    }
}

void gear(cairo_t* cr, S s, Rng& rng) {
    double r = rng.range(6, 10), x = 16 + rng.range(-3, 3), y = 16 + rng.range(-3, 3);
    int teeth = 8;
    for (int k = 0; k < teeth * 2; ++k) {
        // Sixteen steps alternate between tooth tops at r + 2.5 and gaps at r. Each flat is a
        // little shorter than a full step, so the line between two flats slopes and gives the
        // teeth slanted sides.
        double a = k * TAU / (teeth * 2), rr = k % 2 ? r : r + 2.5;
        double a0 = a - TAU / (teeth * 4.8), a1 = a + TAU / (teeth * 4.8);
        k == 0 ? cairo_move_to(cr, x + rr * std::cos(a0), y + rr * std::sin(a0))
               : cairo_line_to(cr, x + rr * std::cos(a0), y + rr * std::sin(a0));
        cairo_line_to(cr, x + rr * std::cos(a1), y + rr * std::sin(a1));
    }
    cairo_close_path(cr);
    circle(cr, x, y, r * 0.35);
    // Under the even-odd rule the inner circle becomes a hole that shows the wall. The default
    // rule is put back afterwards, because other painters need overlapping shapes to stay filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillOutlined(cr, s.base, s.outline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A carved sign: a few strokes from a small alphabet of circles, bars, wedges and waves.
void glyph(cairo_t* cr, S s, Rng& rng) {
    uint64_t seed = rng.next(); // both passes draw the same strokes: a light edge, then the cut
    for (int pass = 0; pass < 2; ++pass) {
        Rng g(seed);
        (pass == 0 ? s.light.withAlpha(0.7) : s.accent).use(cr);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_save(cr);
        cairo_translate(cr, pass == 0 ? 0.8 : 0, pass == 0 ? 0.8 : 0);
        // The limit is drawn anew at each test. k 0 and 1 pass whatever comes up, k 2 passes if
        // the draw is 1, and k 3 never does, so a sign has two or three strokes. These draws
        // belong to the sequence both passes must repeat.
        for (int k = 0; k < 2 + g.below(2); ++k) {
            switch (g.below(4)) {
            case 0:
                circle(cr, 16 + g.range(-5, 5), 16 + g.range(-5, 5), g.range(2.5, 4.5));
                break;
            case 1: {
                double y = g.range(8, 24);
                cairo_move_to(cr, 8, y);
                cairo_line_to(cr, 24, y);
                break;
            }
            case 2: {
                double x = g.range(10, 22);
                cairo_move_to(cr, x - 4, 24);
                cairo_line_to(cr, x, 9);
                cairo_line_to(cr, x + 4, 24);
                break;
            }
            default:
                cairo_move_to(cr, 8, 16);
                // Two and a half units of swing around the middle line, sampled once per unit from
                // 8 to 24.
                for (double x = 8; x <= 24; x += 1)
                    cairo_line_to(cr, x, 16 + 2.5 * std::sin((x - 8) * 0.8));
                break;
            }
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void vase(cairo_t* cr, S s, Rng& rng) {
    double h = rng.range(14, 22), w = rng.range(5, 8);
    cairo_move_to(cr, 16 - w * 0.5, T);
    // The control points lie outside the finished curve: the belly reaches about 1.16 w from the
    // middle. The right side repeats these offsets in reverse order to keep the vase even.
    cairo_curve_to(cr, 16 - w * 1.6, T - h * 0.3, 16 - w * 1.2, T - h * 0.7, 16 - w * 0.4, T - h * 0.85);
    cairo_line_to(cr, 16 - w * 0.6, T - h);
    cairo_line_to(cr, 16 + w * 0.6, T - h);
    cairo_line_to(cr, 16 + w * 0.4, T - h * 0.85);
    cairo_curve_to(cr, 16 + w * 1.2, T - h * 0.7, 16 + w * 1.6, T - h * 0.3, 16 + w * 0.5, T);
    cairo_close_path(cr);
    fillOutlined(cr, s.base, s.outline);
    s.accent.use(cr);
    // At 1.2 w to each side the band just spans the belly, so it has to grow with any change to
    // the curves above.
    cairo_rectangle(cr, 16 - w * 1.2, T - h * 0.5, w * 2.4, 2);
    cairo_fill(cr);
}

void torch(cairo_t* cr, S s, Rng& rng) {
    double x = 16 + rng.range(-4, 4);
    // Painted first, so handle and flame stay crisp on top of the light. The flame comes after the
    // handle and its foot sits on the handle's top edge at 14.
    glowAt(cr, x, 10, 13, s.accent2);
    cairo_move_to(cr, x - 3, 14);
    cairo_line_to(cr, x + 3, 14);
    cairo_line_to(cr, x + 1.5, 26);
    cairo_line_to(cr, x - 1.5, 26);
    cairo_close_path(cr);
    fillOutlined(cr, s.base, s.outline);
    cairo_move_to(cr, x, 3 + rng.range(0, 2));
    cairo_curve_to(cr, x + 5, 8, x + 4, 14, x, 14);
    cairo_curve_to(cr, x - 4, 14, x - 5, 8, x, 3);
    fillOutlined(cr, s.accent2, s.accent2.darker(0.35), 1);
    circle(cr, x, 11, 1.6);
    s.light.use(cr);
    cairo_fill(cr);
}

void crater(cairo_t* cr, S s, Rng& rng) {
    double rx = rng.range(6, 11), ry = rx * rng.range(0.55, 0.8), x = 16 + rng.range(-3, 3),
           y = 16 + rng.range(-3, 3);
    ellipse(cr, x, y, rx + 2, ry + 2);
    s.light.withAlpha(0.55).use(cr);
    cairo_fill(cr);
    // Set half a unit lower than the pale ellipse, so the rim shows 2.5 wide at the top and 1.5 at
    // the bottom.
    ellipse(cr, x, y + 0.5, rx, ry);
    fillOutlined(cr, s.dark.withAlpha(0.8), s.outline.withAlpha(0.6), 1);
    for (int k = 0; k < 4; ++k) {
        double a = rng.range(0, TAU);
        s.outline.withAlpha(0.6).use(cr);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x + (rx + 2) * std::cos(a), y + (ry + 2) * std::sin(a));
        cairo_line_to(cr, x + (rx + 6) * std::cos(a), y + (ry + 6) * std::sin(a));
        cairo_stroke(cr);
    }
}

void shard(cairo_t* cr, S s, Rng& rng) {
    int count = 3 + rng.below(3);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(6, 26), y = rng.range(6, 26), r = rng.range(1.8, 3.5), a = rng.range(0, TAU);
        // Corners at 0, 2.2 and 4 radians, the last one nearer the middle, make a lopsided
        // triangle that looks broken and not cut.
        cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a + 2.2), y + r * std::sin(a + 2.2));
        cairo_line_to(cr, x + r * 0.7 * std::cos(a + 4), y + r * 0.7 * std::sin(a + 4));
        cairo_close_path(cr);
        fillOutlined(cr, i % 2 ? s.base : s.accent, s.outline, 0.7);
    }
}

void dish(cairo_t* cr, S s, Rng& rng) {
    double r = rng.range(9, 12), tilt = rng.range(-0.5, 0.5);
    cairo_move_to(cr, 10, T);
    cairo_line_to(cr, 22, T);
    cairo_line_to(cr, 18, T - 4);
    cairo_line_to(cr, 14, T - 4);
    cairo_close_path(cr);
    fillOutlined(cr, s.dark, s.outline);
    cairo_rectangle(cr, 14.5, T - 12, 3, 8);
    fillOutlined(cr, s.base, s.outline);
    cairo_save(cr);
    // From here the origin is the top of the post. Bowl, rim, arm and feed are drawn around it, so
    // the tilt turns them as one piece while foot and post stay upright.
    cairo_translate(cr, 16, T - 13);
    cairo_rotate(cr, tilt);
    // The bowl: a shallow half ellipse opening upwards, shaded inside, with the feed on its arm.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.55);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, 0, TAU / 2);
    cairo_close_path(cr);
    cairo_restore(cr);
    fillOutlined(cr, s.light, s.outline);
    // The inner save holds the flattening for the path alone; restoring it returns to the tilted
    // state, so the outline keeps an even width.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r - 1, 0, TAU);
    cairo_restore(cr);
    fillOutlined(cr, s.dark, s.outline, 0.8);
    s.outline.use(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -r * 0.8);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -r * 0.8, 1.8, 0, TAU);
    fillOutlined(cr, s.accent, s.outline, 0.6);
    cairo_restore(cr);
}

void antenna(cairo_t* cr, S s, Rng& rng) {
    double h = rng.range(16, 28), x = 16 + rng.range(-5, 5);
    s.outline.use(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x, T);
    cairo_line_to(cr, x, T - h);
    cairo_move_to(cr, x - 4, T - h * 0.5);
    cairo_line_to(cr, x + 4, T - h * 0.5);
    cairo_stroke(cr);
    // The light follows the mast and comes before the bulb, so it tints the mast's tip but not the
    // bulb.
    glowAt(cr, x, T - h, 6, s.accent);
    circle(cr, x, T - h, 1.8);
    fillOutlined(cr, s.accent.lighter(0.4), s.outline, 0.6);
}

void panel(cairo_t* cr, S s, Rng& rng) {
    double w = rng.range(20, 28), h = rng.range(12, 18);
    cairo_rectangle(cr, 16 - w / 2, 16 - h / 2, w, h);
    fillOutlined(cr, s.accent, s.outline);
    s.outline.withAlpha(0.7).use(cr);
    cairo_set_line_width(cr, 0.8);
    // Marks the three inner cell borders: for w 24 they fall at 10, 16 and 22. Stopping 1 short of
    // the right edge keeps rounding from adding a fourth line on the frame.
    for (double x = 16 - w / 2 + w / 4; x < 16 + w / 2 - 1; x += w / 4) {
        cairo_move_to(cr, x, 16 - h / 2);
        cairo_line_to(cr, x, 16 + h / 2);
    }
    cairo_move_to(cr, 16 - w / 2, 16);
    cairo_line_to(cr, 16 + w / 2, 16);
    cairo_stroke(cr);
    s.light.withAlpha(0.5).use(cr);
    // A gleam kept inside the top left cell, so it must follow the quarter and half steps of the
    // grid.
    cairo_rectangle(cr, 16 - w / 2 + 1, 16 - h / 2 + 1, w / 4 - 1.5, h / 2 - 1.5);
    cairo_fill(cr);
}

void spore(cairo_t* cr, S s, Rng& rng) {
    int count = 3 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(6, 26), y = rng.range(6, 26), r = rng.range(1.2, 2.6);
        // The glow reaches three times the dot's radius. Each spore is finished before the next,
        // so a later glow can lie over an earlier dot.
        glowAt(cr, x, y, r * 3, s.accent);
        circle(cr, x, y, r);
        s.light.use(cr);
        cairo_fill(cr);
    }
}

void eye(cairo_t* cr, S s, Rng& rng) {
    double r = rng.range(5, 8), x = 16 + rng.range(-3, 3), y = 16 + rng.range(-3, 3);
    ellipse(cr, x, y, r * 1.3, r);
    fillOutlined(cr, s.light, s.outline, 1.4);
    circle(cr, x + rng.range(-1.5, 1.5), y, r * 0.6);
    fillOutlined(cr, s.accent, s.outline, 0.6);
    // Stays at the eye's centre while the ring around it shifts by up to 1.5. Even at r 5 it fits:
    // 1.5 + 1.25 is less than the ring's radius of 3.
    circle(cr, x, y, r * 0.25);
    s.outline.use(cr);
    cairo_fill(cr);
}

void sucker(cairo_t* cr, S s, Rng& rng) {
    double lean = rng.range(-6, 6), w = rng.range(5, 8);
    cairo_move_to(cr, 16 - w, T);
    cairo_curve_to(cr, 16 - w, T - 12, 16 + lean - 3, T - 18, 16 + lean, T - 26);
    cairo_curve_to(cr, 16 + lean + 3, T - 18, 16 + w, T - 12, 16 + w, T);
    cairo_close_path(cr);
    fillOutlined(cr, s.base, s.outline);
    for (double t : {0.2, 0.45, 0.7}) {
        // t runs from foot to tip. Squaring it makes the spots bend with the arm, little at first
        // and more near the top, while 1 - t shrinks them as the arm narrows.
        circle(cr, 16 + lean * t * t, T - 26 * t, w * (1 - t) * 0.35 + 0.6);
        fillOutlined(cr, s.accent, s.outline, 0.5);
    }
}

void branch(cairo_t* cr, S s, Rng& rng) {
    bool left = rng.chance(0.5);
    // Starts at one side of the tile and stops past the middle, so it seems to grow out of the
    // neighbouring tile.
    double y = rng.range(12, 22), end = left ? rng.range(18, 26) : rng.range(6, 14);
    s.dark.use(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, left ? 0 : T, y);
    cairo_curve_to(cr, 16, y + 2, 16, y - 4, end, y - 6);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        // Leaves alternate above and below the wood and climb 1.5 per step, roughly following its
        // rise.
        cairo_translate(cr, 8 + k * 6, y - 2 - k * 1.5 + (k % 2 ? 3 : -3));
        cairo_rotate(cr, rng.range(-1, 1));
        ellipse(cr, 0, 0, 3.6, 2);
        fillOutlined(cr, k % 2 ? s.base : s.accent, s.outline, 0.6);
        cairo_restore(cr);
    }
}

void knot(cairo_t* cr, S s, Rng& rng) {
    double rx = rng.range(4, 7), ry = rx * rng.range(1.2, 1.6);
    for (int ring = 0; ring < 3; ++ring) {
        // Each ring is smaller than the last and painted over it, dark, base, dark. The steps suit
        // the smallest knot: rx 4 gives 4, 2.5 and 1, still above the zero that ellipse cannot
        // take.
        ellipse(cr, 16, 16, rx - ring * 1.5, ry - ring * 1.7);
        (ring % 2 ? s.base : s.dark).use(cr);
        cairo_fill(cr);
    }
}

void screen(cairo_t* cr, S s, Rng& rng) {
    double w = rng.range(18, 26), h = rng.range(13, 18);
    cairo_rectangle(cr, 16 - w / 2, 16 - h / 2, w, h);
    fillOutlined(cr, s.base, s.outline, 1.4);
    cairo_rectangle(cr, 16 - w / 2 + 2.5, 16 - h / 2 + 2.5, w - 5, h - 5);
    s.outline.use(cr);
    cairo_fill(cr);
    s.accent.use(cr);
    cairo_set_line_width(cr, 1);
    for (double y = 16 - h / 2 + 5; y < 16 + h / 2 - 3; y += 3) {
        cairo_move_to(cr, 16 - w / 2 + 4, y);
        // The random length stops short of the glass edge: for w 20 the lines start at 10 and end
        // by 22, while the glass reaches 23.5.
        cairo_line_to(cr, 16 - w / 2 + 4 + rng.range(4, w - 8), y);
    }
    cairo_stroke(cr);
}

void wire(cairo_t* cr, S s, Rng& rng) {
    double sag = rng.range(6, 16);
    for (int pass = 0; pass < 2; ++pass) {
        (pass == 0 ? s.outline : s.accent).use(cr);
        cairo_set_line_width(cr, pass == 0 ? 3 : 1.6);
        // Both ends sit at height 4 on the tile's sides, so wires in neighbouring tiles meet. The
        // curve dips by three quarters of sag: 16 gives a lowest point at 16.
        cairo_move_to(cr, 0, 4);
        cairo_curve_to(cr, 10, 4 + sag, 22, 4 + sag, T, 4);
        cairo_stroke(cr);
    }
}

void cloud(cairo_t* cr, S s, Rng& rng) {
    double w = rng.range(10, 13), y = 16 + rng.range(-4, 4);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 4; ++k) {
            // The two middle puffs are larger and the second is lifted by 2, which keeps the cloud
            // from looking even.
            double x = 16 + (k - 1.5) * w * 0.5, r = (k == 1 || k == 2) ? 6 : 4.5;
            circle(cr, x, y - (k == 1 ? 2 : 0), pass == 0 ? r + 1 : r);
            (pass == 0 ? s.outline : s.light).use(cr);
            cairo_fill(cr);
        }
}

// A young fir: three tiers of needles (base, lit side light) on a dark trunk, snow on each tier.
void pine(cairo_t* cr, S s, Rng& rng) {
    const double x = 16 + rng.range(-3, 3), h = rng.range(20, 28), w = rng.range(9, 12);
    cairo_rectangle(cr, x - 1.5, T - 5, 3, 5);
    fillOutlined(cr, s.dark, s.outline, 0.8);
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers overlap and widen downwards. For h 25 they run from 25 to 14, 19 to 9 and 13 to 4
        // above the ground, each painted over the one above it.
        const double top = T - h + tier * h * 0.24, bottom = T - 4 - (2 - tier) * h * 0.2;
        const double half = w * (0.55 + tier * 0.22);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        fillOutlined(cr, s.base, s.outline, 0.9);
        cairo_move_to(cr, x, top + 1);
        cairo_line_to(cr, x + half * 0.8, bottom - 1);
        cairo_line_to(cr, x + half * 0.2, bottom - 1);
        cairo_close_path(cr);
        s.base.lighter(0.2).use(cr);
        cairo_fill(cr);
        cairo_move_to(cr, x, top);
        // Going 45% down the tier and 45% of its half width out lands exactly on the sloping edge,
        // so the snow cap follows the tier's shape.
        cairo_line_to(cr, x + half * 0.45, top + (bottom - top) * 0.45);
        cairo_line_to(cr, x - half * 0.45, top + (bottom - top) * 0.45);
        cairo_close_path(cr);
        s.light.use(cr);
        cairo_fill(cr);
    }
}

// A saguaro in the recipe's `plant` colour: a ribbed trunk with one or two raised arms.
void cactus(cairo_t* cr, S s, Rng& rng) {
    const double x = 16 + rng.range(-3, 3), h = rng.range(16, 26), r = 3.2;
    const Colour body = s.colour("plant", s.accent);
    // Goes sideways first and then up, which gives an arm its elbow; the trunk passes the same x
    // twice and becomes a straight line. The path is stroked at 8.4 and again at 6, which leaves a
    // rim of 1.2.
    const auto limb = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        s.outline.use(cr);
        cairo_set_line_width(cr, r * 2 + 2);
        cairo_stroke_preserve(cr);
        body.use(cr);
        cairo_set_line_width(cr, r * 2 - 0.4);
        cairo_stroke(cr);
    };
    const int arms = 1 + rng.below(2);
    for (int arm = 0; arm < arms; ++arm) {
        const double side = (arm == 0) == rng.chance(0.5) ? 1 : -1;
        const double y = T - h * rng.range(0.35, 0.55);
        limb(x, y, x + side * rng.range(6, 8), y - rng.range(5, 9));
    }
    // Drawn after the arms so that it covers where they join. It starts 2 below the tile, which
    // puts the rounded foot out of sight and leaves the trunk standing straight on the ground.
    limb(x, T + 2, x, T - h);
    body.darker(0.3).use(cr);
    cairo_set_line_width(cr, 0.8);
    for (double dx : {-1.4, 1.4}) {
        cairo_move_to(cr, x + dx, T - h + 2);
        cairo_line_to(cr, x + dx, T - 1);
    }
    cairo_stroke(cr);
    if (rng.chance(0.4)) {
        circle(cr, x, T - h - 1, 1.8);
        fillOutlined(cr, s.accent2, s.outline, 0.6);
    }
}

// A chemical drum: a banded barrel with a warning stripe in the accent colour.
void barrel(cairo_t* cr, S s, Rng& rng) {
    const double x = 16 + rng.range(-3, 3), w = rng.range(14, 18), h = rng.range(16, 21);
    cairo_rectangle(cr, x - w / 2, T - h, w, h);
    fillOutlined(cr, s.base, s.outline, 1.2);
    cairo_rectangle(cr, x - w / 2 + 1.5, T - h + 1, w * 0.22, h - 2);
    s.light.withAlpha(0.5).use(cr);
    cairo_fill(cr);
    // The stripe lies a little below the middle: for h 20 it runs from 12.4 down to 7.6 above the
    // ground, clear of the hoops at 17 and 3.
    cairo_rectangle(cr, x - w / 2, T - h * 0.62, w, h * 0.24);
    fillOutlined(cr, s.accent, s.outline, 0.8);
    s.dark.use(cr);
    cairo_set_line_width(cr, 1.2);
    for (double y : {T - h + 3, T - 3.0}) {
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
    }
    cairo_stroke(cr);
}

using Painter = void (*)(cairo_t*, const TileStyle&, Rng&);

// Built on the first call and kept for the rest of the run. A new painter can be reached from a
// recipe only after it is listed here, under the name that the recipe will use.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"mushroom", mushroom}, {"bush", bush},     {"tuft", tuft},           {"flower", flower},
        {"pebble", pebble},     {"crack", crack},   {"moss", moss},           {"vine", vine},
        {"leaf", leaf},         {"icicle", icicle}, {"snowflake", snowflake}, {"crystal", crystal},
        {"gauge", gauge},       {"vent", vent},     {"warning", warning},     {"lamp", lamp},
        {"bolt", bolt},         {"gear", gear},     {"glyph", glyph},         {"vase", vase},
        {"torch", torch},       {"crater", crater}, {"shard", shard},         {"dish", dish},
        {"antenna", antenna},   {"panel", panel},   {"spore", spore},         {"eye", eye},
        {"sucker", sucker},     {"branch", branch}, {"knot", knot},           {"screen", screen},
        {"wire", wire},         {"cloud", cloud},   {"rock", rock},           {"root", root},
        {"fossil", fossil},     {"pine", pine},     {"cactus", cactus},       {"barrel", barrel},
    };
    return table;
}

} // namespace

void paintItem(cairo_t* cr, const TileStyle& style, int index) {
    // Must come before the remainder below, which would divide by zero on an empty list.
    if (style.items.empty()) throw std::runtime_error(style.name + ": a scatter layout needs items");
    // Indexes past the end start over: with three items, index 4 picks the second.
    const std::string& item = style.items[size_t(index) % style.items.size()];
    auto found = painters().find(item);
    if (found == painters().end()) throw std::runtime_error(style.name + ": unknown item " + item);
    // The index goes into the generator as well, so when the list repeats, the same item comes
    // back with another shape, and a tile's look does not depend on which tiles were painted
    // before it.
    Rng rng = Rng::of(style.seed, 0x17e3, uint64_t(index));
    found->second(cr, style, rng);
}

} // namespace tileart

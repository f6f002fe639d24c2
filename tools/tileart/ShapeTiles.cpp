/*
 * Draws one 32-pixel tile of a solid shape or a pipe from its neighbour code. For solids the code
 * becomes open sides and inside corners, and shapePath turns those into an outline that can be
 * shrunk by any inset. Filling that path at growing insets stacks outline, rim and material, after
 * which the edge style adds its cover, heads or rivets and the inside corners go on top. Pipes
 * read the side bits directly and build tubes, bends, boxes and collars from shared gradients. The
 * helpers append to cairo's current path, so each drawing step has to end by consuming it with a
 * fill, stroke or clip.
 */
#include "ShapeTiles.h"

#include "Materials.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tileart {

namespace {

constexpr double T = TILE;
constexpr double BUMP_SPACING = 8; // scallops sit at 4, 12, 20 and 28 on every side

// Adds a closed clockwise outline to the path without painting it. A radius of 0 skips the arc and
// leaves a square corner, which closed sides need to meet the next tile without a gap.
void roundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double rNW, double rNE, double rSE,
                 double rSW) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + rNW, y0);
    cairo_line_to(cr, x1 - rNE, y0);
    if (rNE > 0) cairo_arc(cr, x1 - rNE, y0 + rNE, rNE, -TAU / 4, 0);
    cairo_line_to(cr, x1, y1 - rSE);
    if (rSE > 0) cairo_arc(cr, x1 - rSE, y1 - rSE, rSE, 0, TAU / 4);
    cairo_line_to(cr, x0 + rSW, y1);
    if (rSW > 0) cairo_arc(cr, x0 + rSW, y1 - rSW, rSW, TAU / 4, TAU / 2);
    cairo_line_to(cr, x0, y0 + rNW);
    if (rNW > 0) cairo_arc(cr, x0 + rNW, y0 + rNW, rNW, TAU / 2, TAU * 0.75);
    cairo_close_path(cr);
}

// The tile's solid area shrunk by `inset` along its open sides. Scalloped edges are a row of bumps;
// columns are narrower than their heads and feet (`waist`), unless asked for at full width.
void shapePath(cairo_t* cr, const TileStyle& s, const OpenSides& open, double inset, bool fullWidth = false) {
    bool scallop = s.edge == "scallop";
    // Bumps are centred `bump` pixels in from the side with radius bump - inset, so their tips lie
    // exactly at the inset. With bump 4 and inset 2 the discs span 2 to 6 and the body starts at
    // 6; at inset 4 or more only the body is left.
    double bump = scallop ? s.number("bump", 4) : 0, side = bump + inset;
    double waist = s.edge == "capital" && !fullWidth ? s.number("waist", 3) : 0;
    // Taking the inset off the radius keeps nested corners concentric: a round of 7 becomes 5
    // inside a 2-pixel outline, and 0 once the inset reaches 7.
    double r = std::max(s.round - inset, 0.0);
    roundedRect(cr, open.w ? side + waist : 0, open.n ? side : 0, T - (open.e ? side + waist : 0),
                T - (open.s ? side : 0), open.n && open.w ? r : 0, open.n && open.e ? r : 0,
                open.s && open.e ? r : 0, open.s && open.w ? r : 0);
    if (!scallop || bump - inset <= 0) return;
    auto bumpAt = [&](double x, double y) {
        // The discs run clockwise like the body, so under cairo's default winding rule their
        // overlaps fill as one area rather than cancel out.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, bump - inset, 0, TAU);
    };
    for (double t = BUMP_SPACING / 2; t < T; t += BUMP_SPACING) {
        // Bumps at 4 and 28 are left out where the adjoining side is open too, which leaves that
        // corner to the body's own rounding. Where the adjoining side is closed they stay, and the
        // row runs on into the next tile.
        bool inCornerW = t < BUMP_SPACING && open.w, inCornerE = t > T - BUMP_SPACING && open.e;
        bool inCornerN = t < BUMP_SPACING && open.n, inCornerS = t > T - BUMP_SPACING && open.s;
        if (open.n && !inCornerW && !inCornerE) bumpAt(t, bump);
        if (open.s && !inCornerW && !inCornerE) bumpAt(t, T - bump);
        if (open.w && !inCornerN && !inCornerS) bumpAt(bump, t);
        if (open.e && !inCornerN && !inCornerS) bumpAt(T - bump, t);
    }
}

void fillShape(cairo_t* cr, const TileStyle& s, const OpenSides& open, double inset, const Colour& c,
               bool fullWidth = false) {
    c.use(cr);
    shapePath(cr, s, open, inset, fullWidth);
    cairo_fill(cr);
}

// An inside corner, placed on the tile's corner point so that just a quarter of any disc drawn
// there lands inside the tile. `north` marks the two upper corners, where a top cover has to
// continue.
struct Notch {
    bool on;
    double x, y;
    bool north;
};

std::vector<Notch> notches(const OpenSides& o) {
    return {
        {o.notchNE, T, 0, true}, {o.notchSE, T, T, false}, {o.notchSW, 0, T, false}, {o.notchNW, 0, 0, true}};
}

void disk(cairo_t* cr, double x, double y, double r, const Colour& c) {
    c.use(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, TAU);
    cairo_fill(cr);
}

// Light from above: the rim is brighter along the top and the left, darker along the bottom and right.
void lightRim(cairo_t* cr, const TileStyle& s, const OpenSides& open, double depth) {
    struct Band {
        bool on;
        double x, y, w, h;
        Colour c;
    };
    // Bands are measured from the tile side and run its full length, overlapping at corners. The
    // caller's clip trims them to the shape, so with outline 2 and depth 6 the visible strip is 4
    // pixels wide.
    for (const Band& b : {Band{open.n, 0, 0, T, depth, s.light.withAlpha(0.3)},
                          Band{open.w, 0, 0, depth, T, s.light.withAlpha(0.12)},
                          Band{open.e, T - depth, 0, depth, T, s.dark.withAlpha(0.12)},
                          Band{open.s, 0, T - depth, T, depth, s.dark.withAlpha(0.25)}}) {
        if (!b.on) continue;
        b.c.use(cr);
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_fill(cr);
    }
}

// Grass, snow or a water surface laid over the top rim: a thicker band in the top colour whose lower
// edge is blades, drips or a wave. Positions mirror about the tile's middle so flipped copies agree.
void topCover(cairo_t* cr, const TileStyle& s, const OpenSides& open, double ow) {
    if (!open.n) return;
    // With the defaults this is 2 + 4 + 3 = 9 pixels from the tile's top, 3 more than the plain
    // rim, so the cover hides the rim and some of the material. The clip below keeps the outline
    // uncovered.
    double depth = ow + s.band + s.number("cover", 3);
    cairo_save(cr);
    shapePath(cr, s, open, ow);
    cairo_clip(cr);
    s.top.use(cr);
    cairo_rectangle(cr, 0, 0, T, depth);
    cairo_fill(cr);
    if (s.edge == "grass") {
        for (int k = 0; k < 8; ++k) {
            // The seed uses the distance from the nearer end, so blades 0 and 7, at x = 2 and 30,
            // get the same length. Each is 4.4 pixels wide at a spacing of 4, which leaves no gap
            // between their roots.
            double x = 2 + 4 * k, len = 2 + Rng::of(s.seed, 0xb1ade, std::min(k, 7 - k)).range(0, 4);
            s.top.use(cr);
            cairo_move_to(cr, x - 2.2, depth - 0.5);
            cairo_line_to(cr, x + 2.2, depth - 0.5);
            cairo_line_to(cr, x, depth + len);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        s.top.darker(0.25).use(cr);
        cairo_rectangle(cr, 0, depth - 1.5, T, 1);
        cairo_fill(cr);
    } else if (s.edge == "snow") {
        for (int k = 0; k < 4; ++k) {
            double x = 4 + 8 * k, r = 2.2 + Rng::of(s.seed, 0xd21b, std::min(k, 3 - k)).range(0, 1.8);
            disk(cr, x, depth - 0.5, r, s.top);
        }

    } else if (s.edge == "wave") {
        s.top.lighter(0.35).use(cr);
        cairo_set_line_width(cr, 1.2);
        for (double x = 0; x <= T; x += 1) {
            // Two whole cosine periods fit the tile, so the line has the same height at x = 0 and
            // x = 32 and joins its neighbour, and it reads the same when mirrored.
            double y = ow + 2 + 1.2 * std::cos(TAU * 2 * x / T);
            x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    s.top.lighter(0.35).use(cr);
    cairo_rectangle(cr, 0, ow, T, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Column heads and feet: outlined bands with grooves on the open top and bottom, as wide as the tile
// while the shaft between them keeps its waist.
void capitals(cairo_t* cr, const TileStyle& s, const OpenSides& open, double ow) {
    double depth = ow + s.band + s.number("cover", 5);
    for (auto [on, y] : {std::pair{open.n, 0.0}, {open.s, T - depth}}) {
        if (!on) continue;
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, T, depth);
        cairo_clip(cr);
        // The tile was first outlined at shaft width, so the wider head and foot need an outline
        // of their own. The clip keeps this fill out of the shaft.
        fillShape(cr, s, open, 0, s.outline, true);
        cairo_restore(cr);
    }
    cairo_save(cr);
    shapePath(cr, s, open, ow, true);
    cairo_clip(cr);
    struct Band {
        bool on;
        double y, groove; // band top and the groove facing the shaft
    };
    // Both grooves fall just inside the edge that faces the shaft: with a depth of 11 they start
    // at y = 9.5 in the head and y = 21.5 in the foot.
    for (const Band& b : {Band{open.n, 0, depth - 1.5}, Band{open.s, T - depth, 0.5}}) {
        if (!b.on) continue;
        s.top.use(cr);
        cairo_rectangle(cr, 0, b.y, T, depth);
        cairo_fill(cr);
        s.dark.withAlpha(0.6).use(cr);
        cairo_rectangle(cr, 0, b.y + b.groove, T, 1);
        cairo_rectangle(cr, 0, b.y + depth / 2, T, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void rivets(cairo_t* cr, const TileStyle& s, const OpenSides& open, double ow) {
    // Half the band past the outline is the middle of the rim, 4 pixels in by default. The
    // positions 6, 16 and 26 mirror about the tile's middle.
    double at = ow + s.band / 2;
    auto rivet = [&](double x, double y) {
        disk(cr, x + 0.5, y + 0.5, 1.6, s.outline.withAlpha(0.6));
        disk(cr, x, y, 1.3, s.light);
    };
    for (double t : {6.0, 16.0, 26.0}) {
        if (open.n) rivet(t, at);
        if (open.s) rivet(t, T - at);
        if (open.w) rivet(at, t);
        if (open.e) rivet(T - at, t);
    }
}

// Shadow-like tiles: the material fades out towards every open side instead of ending in a rim.
void softTile(cairo_t* cr, const TileStyle& s, const OpenSides& open, int tile) {
    double fade = s.number("fade", 14);
    // DEST_IN multiplies whatever is already drawn by the mask's alpha, so the material gets a
    // group of its own; without it the fade would also erase what lies beneath on the target.
    cairo_push_group(cr);
    paintMaterial(cr, s, tile);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    struct Side {
        bool on;
        double x0, y0, x1, y1;
    };
    for (const Side& side : {Side{open.n, 0, 0, 0, fade}, Side{open.s, 0, T, 0, T - fade},
                             Side{open.w, 0, 0, fade, 0}, Side{open.e, T, 0, T - fade, 0}}) {
        if (!side.on) continue;
        // Past its end a gradient keeps its last colour, so everything deeper than `fade` stays
        // opaque. Ramps multiply: halfway into two open sides leaves 0.5 * 0.5 = 0.25.
        cairo_pattern_t* ramp = cairo_pattern_create_linear(side.x0, side.y0, side.x1, side.y1);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0, 0, 1);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
    }
    for (const Notch& notch : notches(open)) {
        if (!notch.on) continue;
        // Along the tile's side this ramp depends on the distance from the corner alone, which is
        // the same fade the neighbour gets from its open side, so the two meet without a step.
        cairo_pattern_t* ramp = cairo_pattern_create_radial(notch.x, notch.y, 0, notch.x, notch.y, fade);
        cairo_pattern_add_color_stop_rgba(ramp, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0, 0, 1);
        cairo_set_source(cr, ramp);
        cairo_paint(cr);
        cairo_pattern_destroy(ramp);
    }
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
}

} // namespace

// A set bit means a closed neighbour, and the bits run clockwise from north: 1 north, 2
// north-east, 4 east, up to 128 north-west. Code 5 has north and east closed and their diagonal
// open, so it gives open south and west sides and notchNE. Code 0 opens all four sides and has no
// notches.
OpenSides OpenSides::of(int code) {
    bool n = code & 1, e = code & 4, s = code & 16, w = code & 64;
    OpenSides o;
    o.n = !n;
    o.e = !e;
    o.s = !s;
    o.w = !w;
    o.notchNE = n && e && !(code & 2);
    o.notchSE = s && e && !(code & 8);
    o.notchSW = s && w && !(code & 32);
    o.notchNW = n && w && !(code & 128);
    return o;
}

void paintSolidTile(cairo_t* cr, const TileStyle& s, int code, int variant) {
    OpenSides open = OpenSides::of(code);
    if (s.edge == "soft") {
        softTile(cr, s, open, code * 4 + variant);
        return;
    }
    double ow = s.edge == "none" ? 0 : s.number("outline_width", 2);
    double inner = s.edge == "none" ? 0 : ow + s.band;
    // Each layer covers the middle of the one before, so what remains visible of outline and rim
    // is the difference between insets: by default 0 to 2 is outline, 2 to 6 is rim, and the
    // material starts at 6.
    fillShape(cr, s, open, 0, s.outline);
    fillShape(cr, s, open, ow, s.rim);
    cairo_save(cr);
    shapePath(cr, s, open, ow);
    cairo_clip(cr);
    lightRim(cr, s, open, inner);
    cairo_restore(cr);

    cairo_save(cr);
    shapePath(cr, s, open, inner);
    cairo_clip(cr);
    // Multiplying by 4 gives variants 0 to 3 of every code their own number: code 5, variant 1 is
    // 21. Larger variants would run into the next code's numbers.
    paintMaterial(cr, s, code * 4 + variant);
    paintAccent(cr, s, variant);
    cairo_restore(cr);

    if (s.edge == "grass" || s.edge == "snow" || s.edge == "wave") topCover(cr, s, open, ow);
    if (s.edge == "capital") capitals(cr, s, open, ow);
    if (s.edge == "rivets") rivets(cr, s, open, ow);
    if (s.edge == "none") return;
    bool covered = s.edge == "grass" || s.edge == "snow" || s.edge == "wave";
    for (const Notch& notch : notches(open)) {
        if (!notch.on) continue;
        // The material has filled this corner because both sides beside it are closed, so the
        // discs must come last. Their radii equal the rim and outline depths of the adjoining
        // tiles; under a cover the upper ones grow from 6 to 8 to come near its default depth of
        // 9.
        disk(cr, notch.x, notch.y, inner + (covered && notch.north ? 2 : 0),
             covered && notch.north ? s.top : s.rim);
        disk(cr, notch.x, notch.y, ow, s.outline);
    }
}

void paintPipeTile(cairo_t* cr, const TileStyle& s, int code) {
    bool n = code & 1, e = code & 4, so = code & 16, w = code & 64;
    double width = s.number("pipe", 14), half = width / 2, c = T / 2;
    bool round = s.text("bend", "square") == "round";
    // Shading across the tube: dark rims, a bright line a little before the middle.
    auto shade = [&](cairo_pattern_t* p, double shineAt) {
        // `shineAt` has to lie between 0.3 and 0.6 to fall between the two base stops. The pattern
        // is handed back to the caller, who must destroy it.
        s.outline.addStop(p, 0);
        s.dark.addStop(p, 0.12);
        s.base.addStop(p, 0.3);
        s.light.addStop(p, shineAt);
        s.base.addStop(p, 0.6);
        s.dark.addStop(p, 0.88);
        s.outline.addStop(p, 1);
        return p;
    };
    auto across = [&](double x0, double y0, double x1, double y1) {
        return shade(cairo_pattern_create_linear(x0, y0, x1, y1), 0.42);
    };
    auto straight = [&](bool vertical, double from, double to) {
        cairo_pattern_t* p = vertical ? across(c - half, 0, c + half, 0) : across(0, c - half, 0, c + half);
        cairo_set_source(cr, p);
        if (vertical)
            cairo_rectangle(cr, c - half, from, width, to - from);
        else
            cairo_rectangle(cr, from, c - half, to - from, width);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // A collar where the pipe leaves the tile; the next tile draws the other half.
    auto collar = [&](bool vertical, double at) {
        // Each tile draws 3 pixels, so a joint is 6 long, and it stands out 2 pixels on either
        // side of the tube. `at` is either 0 or T.
        double len = 3, x = vertical ? c - half - 2 : (at == 0 ? 0 : T - len);
        double y = vertical ? (at == 0 ? 0 : T - len) : c - half - 2;
        cairo_pattern_t* p =
            vertical ? across(c - half - 2, 0, c + half + 2, 0) : across(0, c - half - 2, 0, c + half + 2);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x, y, vertical ? width + 4 : len, vertical ? len : width + 4);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    int links = n + e + so + w;
    // With two links, north and south differing means one is vertical and the other horizontal. If
    // they agree, the pipe runs straight through.
    bool bend = links == 2 && (n != so);
    if (bend && round) {
        // A quarter ring around the tile corner between the two joined sides.
        double cx = e ? T : 0, cy = n ? 0 : T;
        cairo_pattern_t* p = shade(cairo_pattern_create_radial(cx, cy, c - half, cx, cy, c + half), 0.45);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, width);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, c, 0, TAU);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    } else {
        // Arms run half a width past the centre so that they overlap and fill the joint. A single
        // arm stops at the centre, where the box covers its end.
        if (n) straight(true, 0, c + (links == 1 ? 0 : half));
        if (so) straight(true, c - (links == 1 ? 0 : half), T);
        if (w) straight(false, 0, c + (links == 1 ? 0 : half));
        if (e) straight(false, c - (links == 1 ? 0 : half), T);
        // A straight run is the one case here that goes without a box: its two arms share the same
        // gradient, so their overlap does not show.
        bool throughV = n && so && !e && !w, throughH = e && w && !n && !so;
        if (links != 2 || bend || (!throughV && !throughH)) {
            // A junction box where pipes meet, end or turn.
            double box = width + 6;
            s.outline.use(cr);
            roundedRect(cr, c - box / 2, c - box / 2, c + box / 2, c + box / 2, 3, 3, 3, 3);
            cairo_fill(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, c - box / 2, 0, c + box / 2);
            s.light.addStop(p, 0);
            s.base.addStop(p, 0.5);
            s.dark.addStop(p, 1);
            cairo_set_source(cr, p);
            roundedRect(cr, c - box / 2 + 1, c - box / 2 + 1, c + box / 2 - 1, c + box / 2 - 1, 2, 2, 2, 2);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            for (double bx : {c - box / 2 + 3, c + box / 2 - 3})
                for (double by : {c - box / 2 + 3, c + box / 2 - 3})
                    disk(cr, bx, by, 1, s.outline);
            if (links == 0) disk(cr, c, c, 3, s.accent);
        }
    }
    if (n) collar(true, 0);
    if (so) collar(true, T);
    if (w) collar(false, 0);
    if (e) collar(false, T);
    // Codes that differ only in their diagonals get a small gauge, so each tile of the sheet is its own.
    if ((code & 0xAA) && links >= 3) {
        disk(cr, c, c, 3.5, s.outline);
        disk(cr, c, c, 2.6, s.accent);
        s.outline.use(cr);
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + 1.8 * std::cos(code * 0.7), c + 1.8 * std::sin(code * 0.7));
        cairo_stroke(cr);
    }
}

} // namespace tileart

/*
 * Paints a full-size backdrop from one recipe section and saves it as a PNG. paintBackground reads
 * the size, sets up a cairo surface and a seeded random generator, and hands them in a Canvas to
 * the landscape, lab or space painter. The painters work from back to front, so later steps cover
 * earlier ones. The random draws come from that one generator in sequence, so an extra draw or a
 * changed count shifts whatever is placed after it. An unknown kind throws before the PNG is
 * written.
 */
#include "Backgrounds.h"

#include "Rng.h"
#include "TileStyle.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tileart {

namespace {

// Borrows what it points to: the context, style and generator belong to paintBackground and
// outlive the painter call. Sizes are in pixels, kept as doubles for the drawing maths.
struct Canvas {
    cairo_t* cr;
    double w, h;
    const TileStyle& s; // the section's values, read through the same lookups as a tileset's
    Rng& rng;
};

void verticalGradient(const Canvas& c, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    top.addStop(p, 0);
    bottom.addStop(p, 1);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    cairo_pattern_destroy(p);
}

void softGlow(cairo_t* cr, double x, double y, double r, const Colour& colour) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    colour.addStop(p, 0);
    colour.withAlpha(0).addStop(p, 1);
    cairo_set_source(cr, p);
    // Without a fresh sub-path a line would join the arc to whatever point was current. The fill
    // then clears the path, so callers must not have one pending.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, TAU);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void stars(const Canvas& c, int count, const Colour& colour, double maxY) {
    for (int i = 0; i < count; ++i) {
        double x = c.rng.range(0, c.w), y = c.rng.range(0, c.h * maxY), r = c.rng.range(0.8, 2.4);
        colour.withAlpha(c.rng.range(0.25, 0.7)).use(c.cr);
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, x, y, r, 0, TAU);
        cairo_fill(c.cr);
        if (r > 2.1) softGlow(c.cr, x, y, r * 6, colour.withAlpha(0.12));
    }
}

// Where a ridge of hills or dunes runs: slow waves around a base line, one height per pixel column.
std::vector<double> ridge(const Canvas& c, double base, double height) {
    // One more entry than whole pixels, so x equal to the width is still a valid index: 1600
    // pixels give heights 0 to 1600.
    std::vector<double> ys(size_t(c.w) + 1);
    // Whole numbers of waves across the width make the ridge end at the height where it began.
    double f[3] = {double(1 + c.rng.below(2)), double(3 + c.rng.below(2)), double(6 + c.rng.below(3))};
    double p[3] = {c.rng.range(0, TAU), c.rng.range(0, TAU), c.rng.range(0, TAU)};
    for (size_t x = 0; x < ys.size(); ++x) {
        double t = double(x) / c.w;
        // The weights add up to 1, so the ridge stays within height of base on either side. y
        // grows downwards, hence the minus.
        ys[x] =
            base - height * (0.55 * std::sin(TAU * f[0] * t + p[0]) + 0.3 * std::sin(TAU * f[1] * t + p[1]) +
                             0.15 * std::sin(TAU * f[2] * t + p[2]));
    }
    return ys;
}

// A silhouette standing on (x, y), added to the current path.
void silhouette(const Canvas& c, const std::string& kind, double x, double y, double size) {
    // The shapes run clockwise on screen, like the ridge outline they join. Under cairo's winding
    // rule overlaps then stay filled, where a shape drawn the other way round would cut a hole.
    cairo_t* cr = c.cr;
    if (kind == "pine") {
        for (int k = 0; k < 3; ++k) {
            double w = size * (0.5 - k * 0.12), top = y - size * (0.6 + k * 0.35),
                   bottom = y - size * k * 0.32;
            cairo_move_to(cr, x - w, bottom);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w, bottom);
            cairo_close_path(cr);
        }
    } else if (kind == "round") {
        cairo_rectangle(cr, x - size * 0.06, y - size * 0.8, size * 0.12, size * 0.85);
        for (int k = 0; k < 3; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + (k - 1) * size * 0.26, y - size * (0.9 + (k == 1 ? 0.22 : 0)), size * 0.34, 0,
                      TAU);
        }
    } else if (kind == "pyramid") {
        cairo_move_to(cr, x - size, y + 2);
        cairo_line_to(cr, x, y - size * 0.8);
        cairo_line_to(cr, x + size, y + 2);
        cairo_close_path(cr);
    } else if (kind != "none") {
        throw std::runtime_error(c.s.name + ": unknown silhouette " + kind);
    }
}

// Sky, a soft sun or moon, stars and clouds, then ridges from far to near, each with its silhouettes.
void landscape(const Canvas& c) {
    const TileStyle& s = c.s;
    verticalGradient(c, s.colour("sky_top", s.base), s.colour("sky_bottom", s.base));
    softGlow(c.cr, c.w * s.number("glow_x", 0.7), c.h * s.number("glow_y", 0.3),
             c.w * s.number("glow_size", 0.3), s.colour("glow", Colour{1, 1, 1, 0.3}));
    stars(c, int(s.number("stars", 0)), s.colour("star", Colour{1, 1, 1, 1}), 0.6);
    Colour cloud = s.colour("cloud", Colour{1, 1, 1, 0.25});
    for (int i = 0; i < int(s.number("clouds", 0)); ++i) {
        double x = c.rng.range(0, c.w), y = c.rng.range(c.h * 0.12, c.h * 0.42), w = c.rng.range(90, 220);
        for (int k = 0; k < 5; ++k)
            softGlow(c.cr, x + (k - 2) * w * 0.3, y - (k % 2) * w * 0.1, w * 0.32, cloud);
    }
    std::vector<Colour> layers = s.colourList("layers");
    std::vector<std::string> heights = words(s.text("heights", "")),
                             shapes = words(s.text("silhouettes", ""));
    // The loop below reads all three lists by the same index, so a short one would be read past
    // its end. Three empty lists pass and leave just the sky.
    if (layers.size() != heights.size() || layers.size() != shapes.size())
        throw std::runtime_error(s.name + ": layers, heights and silhouettes must pair up");
    double hill = s.number("hill", 60);
    for (size_t i = 0; i < layers.size(); ++i) {
        double depth = double(i + 1) / layers.size(); // near layers are taller and carry bigger shapes
        std::vector<double> ys = ridge(c, c.h * std::stod(heights[i]), hill * (0.6 + depth));
        cairo_move_to(c.cr, 0, c.h);
        for (size_t x = 0; x < ys.size(); x += 4)
            cairo_line_to(c.cr, double(x), ys[x]);
        cairo_line_to(c.cr, c.w, c.h);
        cairo_close_path(c.cr);
        double size = s.number("silhouette_size", 60) * (0.5 + depth);
        // Smaller shapes come in greater number: with three layers, silhouette_size 60 and 1600
        // pixels, the far layer gets 14 shapes of size 50 and the middle one 10 of size 70.
        int count = shapes[i] == "pyramid" ? 2 : int(c.w / size * 0.45);
        for (int k = 0; k < count; ++k) {
            // Pyramids stand near 25% and 70% of the width. A "none" layer still makes these
            // draws, so switching it to pine or round leaves the later layers as they were.
            double x =
                shapes[i] == "pyramid" ? c.w * (0.25 + 0.45 * k) + c.rng.range(-80, 80) : c.rng.range(0, c.w);
            double scale = shapes[i] == "pyramid" ? 2.6 : c.rng.range(0.7, 1.3);
            // The random shift can carry a pyramid off a narrow canvas, so x is clamped for the
            // height lookup alone. Sinking the foot by a tenth of size helps cover the gap on a
            // slope.
            silhouette(c, shapes[i], x, ys[size_t(std::clamp(x, 0.0, c.w))] + size * 0.1, size * scale);
        }
        // Ridge and silhouettes are one path filled once, so a translucent layer colour does not
        // darken where they overlap.
        layers[i].use(c.cr);
        cairo_fill(c.cr);
    }
}

// A dim wall of big panels with seams, a few muted pipes and soft lamps.
void lab(const Canvas& c) {
    const TileStyle& s = c.s;
    verticalGradient(c, s.colour("top", s.base), s.colour("bottom", s.base));
    double panel = s.number("panel", 200);
    // Both loops step by panel, so it must be above zero. Odd rows shift by half a panel, and
    // starting one panel early keeps the left edge covered: at 200, rows begin at x -200 and -100
    // in turn.
    for (double y = 0; y < c.h; y += panel)
        for (double x = (int(y / panel) % 2) * panel / 2 - panel; x < c.w; x += panel) {
            s.light.withAlpha(0.06).use(c.cr);
            cairo_rectangle(c.cr, x + 6, y + 6, panel - 12, 3);
            cairo_rectangle(c.cr, x + 6, y + 6, 3, panel - 12);
            cairo_fill(c.cr);
            // Seams are drawn at the top and left; the neighbours below and to the right supply
            // the other two.
            s.dark.withAlpha(0.18).use(c.cr);
            cairo_rectangle(c.cr, x, y, panel, 4);
            cairo_rectangle(c.cr, x, y, 4, panel);
            cairo_fill(c.cr);
            for (double rx : {x + 16, x + panel - 16})
                for (double ry : {y + 16, y + panel - 16}) {
                    s.light.withAlpha(0.08).use(c.cr);
                    cairo_new_sub_path(c.cr);
                    cairo_arc(c.cr, rx, ry, 4, 0, TAU);
                    cairo_fill(c.cr);
                }
        }
    // Pipes stay faint and thin, so nobody mistakes them for something to stand on.
    std::vector<Colour> pipes = s.colourList("pipes");
    double faint = s.number("pipe_alpha", 0.3);
    for (size_t i = 0; i < pipes.size(); ++i) {
        double x = c.rng.range(c.w * 0.1, c.w * 0.9), width = c.rng.range(10, 18);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - width / 2, 0, x + width / 2, 0);
        pipes[i].darker(0.3).withAlpha(faint).addStop(p, 0);
        pipes[i].lighter(0.1).withAlpha(faint).addStop(p, 0.35);
        pipes[i].darker(0.3).withAlpha(faint).addStop(p, 1);
        cairo_set_source(c.cr, p);
        cairo_rectangle(c.cr, x - width / 2, 0, width, c.h);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        for (double y = c.rng.range(0, 200); y < c.h; y += c.rng.range(180, 360)) {
            pipes[i].darker(0.35).withAlpha(faint).use(c.cr);
            cairo_rectangle(c.cr, x - width / 2 - 3, y, width + 6, 8);
            cairo_fill(c.cr);
        }
    }
    Colour lamp = s.colour("lamp", Colour{1, 1, 1, 0.15});
    for (int i = 0; i < int(s.number("lamps", 8)); ++i)
        softGlow(c.cr, c.rng.range(0, c.w), c.rng.range(0, c.h), c.rng.range(60, 160), lamp);
}

// Deep space: a gradient, drifting clouds of nebula, stars and a far planet.
void space(const Canvas& c) {
    const TileStyle& s = c.s;
    verticalGradient(c, s.colour("top", s.base), s.colour("bottom", s.base));
    std::vector<Colour> nebula = s.colourList("nebula");
    for (size_t i = 0; i < nebula.size(); ++i) {
        double x = c.rng.range(0.1, 0.9) * c.w, y = c.rng.range(0.1, 0.9) * c.h;
        double dx = c.rng.range(-1, 1), dy = c.rng.range(-1, 1);
        // A wandering chain of glows: the heading stays fixed while each step adds up to 50 pixels
        // of jitter. With dx 0.5 the chain drifts about 720 pixels over its 24 steps.
        for (int k = 0; k < 24; ++k) {
            softGlow(c.cr, x, y, c.rng.range(90, 260), nebula[i]);
            x += dx * 60 + c.rng.range(-50, 50);
            y += dy * 60 + c.rng.range(-50, 50);
        }
    }
    stars(c, int(s.number("stars", 500)), s.colour("star", Colour{1, 1, 1, 1}), 1.0);
    double px = c.w * s.number("planet_x", 0.75), py = c.h * s.number("planet_y", 0.3),
           pr = s.number("planet_r", 140);
    Colour planet = s.colour("planet", s.light);
    // The inner circle sits up and to the left, which puts the light there: for a planet at (1200,
    // 480) with radius 140 it is centred on (1144, 424).
    cairo_pattern_t* p = cairo_pattern_create_radial(px - pr * 0.4, py - pr * 0.4, pr * 0.1, px, py, pr);
    planet.lighter(0.2).addStop(p, 0);
    planet.addStop(p, 0.6);
    planet.darker(0.5).addStop(p, 1);
    cairo_set_source(c.cr, p);
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, px, py, pr, 0, TAU);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
    s.colour("ring", planet.lighter(0.3).withAlpha(0.35)).use(c.cr);
    cairo_set_line_width(c.cr, 6);
    cairo_save(c.cr);
    cairo_translate(c.cr, px, py);
    cairo_rotate(c.cr, -0.35);
    cairo_scale(c.cr, 1.9, 0.38);
    cairo_new_sub_path(c.cr);
    cairo_arc(c.cr, 0, 0, pr, 0, TAU);
    cairo_restore(c.cr);
    cairo_stroke(c.cr);
}

} // namespace

void paintBackground(const Section& section, const Recipe& recipe, const std::string& pngPath) {
    TileStyle style = TileStyle::from(section, recipe);
    std::string size = style.text("pixels", "1600x1600");
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1)
        throw std::runtime_error(section.name + ": pixels must be WIDTHxHEIGHT");
    // The smart pointers release cairo's objects even when a painter throws. The context is
    // declared second, so it goes first.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    Rng rng = Rng::of(style.seed, 0xb9);
    Canvas canvas{cr.get(), double(w), double(h), style, rng};
    std::string kind = style.text("kind", "landscape");
    if (kind == "landscape")
        landscape(canvas);
    else if (kind == "lab")
        lab(canvas);
    else if (kind == "space")
        space(canvas);
    else
        throw std::runtime_error(section.name + ": unknown background kind " + kind);
    // A surface cairo could not create, for instance one too large, also shows up as a failure
    // here.
    if (cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngPath);
}

} // namespace tileart

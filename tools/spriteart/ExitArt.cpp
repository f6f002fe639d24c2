/*
 * Draws an arched doorway whose two leaves slide apart over a swirling portal, in fixed
 * coordinates of a 32-unit square. paintExitDoor builds the picture from back to front in a cairo
 * group: halo, frame, portal, leaves, then step and keystone. Portal and leaves are painted under
 * an arch-shaped clip, and the finished group is blended once with the caller's alpha.
 */
#include "ExitArt.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace spriteart {
namespace {

const Color FRAME{0.98, 0.72, 0.2, 1}, FRAME_DARK{0.62, 0.33, 0.06, 1}, INK{0.29, 0.13, 0.03, 1};
const Color DOOR{0.62, 0.36, 0.78, 1}, DOOR_DARK{0.38, 0.18, 0.55, 1};

void archPath(cairo_t* cr, double x, double y, double w, double h) {
    double r = w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + r);
    cairo_arc(cr, x + r, y + r, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
}

// Floods the whole current clip, so the caller must clip to the doorway first. The arms are a
// third of a turn apart and fade with `open`, so shut doors have none behind them.
void paintPortal(cairo_t* cr, double swirl, double open) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(16, 19, 1, 16, 19, 14);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.92, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 0.45, 0.95, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.2, 0.35, 0.85, 1);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Three spiral arms winding into the middle.
    for (int arm = 0; arm < 3; ++arm) {
        double start = swirl * 2 * M_PI + arm * 2 * M_PI / 3;
        for (double t = 0; t < 1; t += 0.04) {
            double a = start + t * 4.2, r = 1.5 + t * 12;
            cairo_line_to(cr, 16 + std::cos(a) * r, 19 + std::sin(a) * r * 1.1);
        }
        cairo_set_line_width(cr, 1.8);
        draw::color(cr, {1, 1, 1, 0.75 * open});
        cairo_stroke(cr);
    }
}

} // namespace

void paintExitDoor(cairo_t* cr, double open, double swirl, double alpha) {
    open = std::clamp(open, 0.0, 1.0);
    // Fading the group as a whole keeps overlapping layers from showing through each other when
    // alpha is below 1.
    cairo_push_group(cr);
    // Warm halo so the exit reads from afar.
    cairo_pattern_t* halo = cairo_pattern_create_radial(16, 18, 4, 16, 18, 17);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.6, 0.55 * open);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);

    archPath(cr, 3, 2, 26, 29);
    draw::fillVertical(cr, FRAME.lighter(0.25), FRAME_DARK, 2, 31);
    draw::color(cr, INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    cairo_save(cr);
    // Centred on (16, 15) like the frame's arch, with radius 9 against 13, so the frame is 4 units
    // wide at the sides and over the top.
    archPath(cr, 7, 6, 18, 25);
    cairo_clip(cr);
    paintPortal(cr, swirl, open);
    // The two door leaves slide apart as it opens.
    double shift = open * 9.5;
    // A leaf is 9 wide with half a unit of outline outside it, so a shift of 9.5 takes it just
    // past the clip: fully open, the left one spans -2.5 to 6.5 while the opening starts at 7.
    for (int side : {-1, 1}) {
        double x = side < 0 ? 7 - shift : 16 + shift;
        cairo_rectangle(cr, x, 6, 9, 25);
        draw::fillVertical(cr, DOOR.lighter(0.15), DOOR_DARK, 6, 31);
        draw::color(cr, INK.withAlpha(0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        draw::twinkle(cr, x + (side < 0 ? 7.5 : 1.5), 18, 2.4, {1, 0.9, 0.4, 1}); // half a star each
    }
    cairo_restore(cr);
    archPath(cr, 7, 6, 18, 25);
    draw::color(cr, INK);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Threshold step and keystone.
    draw::roundedRect(cr, 1.5, 28.5, 29, 3, 1.2);
    draw::fillAndStroke(cr, FRAME_DARK.lighter(0.2), INK, 1);
    draw::twinkle(cr, 16, 3.6, 2.6, {1, 1, 0.85, 1});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

} // namespace spriteart

/*
 * Wraps a cairo image surface and its context in one owning object, and adds the path and paint
 * helpers that painters call on that context. Context state carries over from call to call, so the
 * Canvas methods bracket their transforms and sources with save and restore. Among the helpers,
 * roundedRect, ellipse, star and arrowUp only append to the current path; a fill or stroke helper
 * then consumes it, except fillVertical, which leaves it in place. The side functions tie
 * directions to clockwise quarter turns by arithmetic modulo 4.
 */
#include "Canvas.h"

#include <cmath>
#include <stdexcept>

namespace spriteart {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    // A failed surface passes its error on to the context made from it, so this one check covers
    // both.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not make an image");
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Cairo applies the transform set last to the points first: the w x h space is centred on the
// origin, rotated, then moved to the canvas centre. With one turn, the top-left of a 48 x 32 space
// lands at the top right of a 32 x 48 canvas.
void Canvas::drawTurned(int quarterTurns, double w, double h, const std::function<void(cairo_t*)>& paint) {
    cairo_save(cr_);
    cairo_translate(cr_, width_ / 2.0, height_ / 2.0);
    cairo_rotate(cr_, quarterTurns * M_PI / 2);
    cairo_translate(cr_, -w / 2, -h / 2);
    paint(cr_);
    cairo_restore(cr_);
}

void Canvas::drawPixelated(int factor, const std::function<void(cairo_t*)>& paint) {
    Canvas small(width_ / factor, height_ / factor);
    cairo_set_antialias(small.cr(), CAIRO_ANTIALIAS_NONE);
    // Lets `paint` keep its full-size coordinates: with factor 2, x = 30 lands at 15 on the small
    // canvas.
    cairo_scale(small.cr(), 1.0 / factor, 1.0 / factor);
    paint(small.cr());
    cairo_surface_flush(small.surface());
    cairo_save(cr_);
    cairo_scale(cr_, factor, factor);
    cairo_set_source_surface(cr_, small.surface(), 0, 0);
    // The filter belongs to the pattern that the line above created, so it has to be set after it.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::paste(const Canvas& source, double x, double y, double alpha) {
    cairo_surface_flush(source.surface());
    cairo_save(cr_);
    cairo_set_source_surface(cr_, source.surface(), x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

std::shared_ptr<Canvas> Canvas::turned(int quarterTurns) const {
    // The remainder keeps the sign of a negative turn, hence the second step: -1 becomes 3, and 5
    // becomes 1.
    quarterTurns = (quarterTurns % 4 + 4) % 4;
    bool swap = quarterTurns % 2 == 1;
    auto out = std::make_shared<Canvas>(swap ? height_ : width_, swap ? width_ : height_);
    cairo_surface_flush(surface_);
    out->drawTurned(quarterTurns, width_, height_, [&](cairo_t* cr) {
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
    return out;
}

namespace draw {

void color(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Keeps the corner arcs from overlapping: a 10 x 4 box asked for radius 3 gets 2.
    radius = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from any leftover current point to the first
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the context into an error state, so an empty ellipse adds no path
    // at all.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore but the scale does not, so a later stroke is equally wide all
    // round.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double angle = turn - M_PI / 2 + i * M_PI / points;
        double radius = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void fillAndStroke(cairo_t* cr, const Color& fill, const Color& line, double lineWidth) {
    color(cr, fill);
    cairo_fill_preserve(cr);
    color(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void fillAndDash(cairo_t* cr, const Color& fill, const Color& line, double lineWidth, double on, double off) {
    const double dash[] = {on, off};
    cairo_set_dash(cr, dash, 2, 0);
    fillAndStroke(cr, fill, line, lineWidth);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void strokeOverHalo(cairo_t* cr, const Color& halo, double haloWidth, const Color& line, double lineWidth) {
    color(cr, halo);
    cairo_set_line_width(cr, haloWidth);
    cairo_stroke_preserve(cr);
    color(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void fillVertical(cairo_t* cr, const Color& top, const Color& bottom, double y0, double y1) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    // Preserving the path lets the caller outline it next; one that does not must clear it before
    // starting another shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
}

void glow(cairo_t* cr, double cx, double cy, double inner, double outer, const Color& c, double alpha) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
    cairo_pattern_add_color_stop_rgba(pattern, 0, c.r, c.g, c.b, alpha);
    // The gradient holds its end colours beyond both radii, so painting the whole clip area adds
    // nothing outside `outer`. The alpha in `c` is ignored.
    cairo_pattern_add_color_stop_rgba(pattern, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

void arrowUp(cairo_t* cr, double cx, double cy, double size) {
    // For size 10 the head is 10 wide and 5 tall, and the shaft is 3.6 wide.
    double half = size / 2, head = size * 0.5, shaft = size * 0.18;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - half);
    cairo_line_to(cr, cx + head, cy - half + head);
    cairo_line_to(cr, cx + shaft, cy - half + head);
    cairo_line_to(cr, cx + shaft, cy + half);
    cairo_line_to(cr, cx - shaft, cy + half);
    cairo_line_to(cr, cx - shaft, cy - half + head);
    cairo_line_to(cr, cx - head, cy - half + head);
    cairo_close_path(cr);
}

void twinkle(cairo_t* cr, double cx, double cy, double size, const Color& c) {
    star(cr, cx, cy, size, size * 0.28, 4);
    color(cr, c);
    cairo_fill(cr);
}

} // namespace draw

Side turnSide(Side side, int quarterTurns) {
    // Adding 4 before the last remainder makes negative turns work: Down turned by -1 gives 3,
    // which is Right.
    return Side(((int(side) + quarterTurns) % 4 + 4) % 4);
}
int sideDx(Side side) {
    return side == Side::Left ? -1 : side == Side::Right ? 1 : 0;
}
int sideDy(Side side) {
    return side == Side::Up ? -1 : side == Side::Down ? 1 : 0;
}
Side oppositeSide(Side side) {
    return turnSide(side, 2);
}

} // namespace spriteart

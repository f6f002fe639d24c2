/*
 * Makes one square icon per recipe entry, in the order recipes.entries() gives. paletteIcons
 * either paints the wall or looks up a frame by name in one of the two given lists and scales its
 * cropped part to fit; a hatch and a badge may then go on top. Both lists must be filled
 * beforehand, because a name that finds no frame throws and ends the run, as does an unknown
 * badge.
 */
#include "PaletteIcons.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace spriteart {

namespace {

constexpr int ICON = 40;
constexpr double MARGIN = 2;

// The exact frame, else the first whose name starts with `name` (animations number their frames).
const Canvas& findFrame(const FrameList& frames, const std::string& name) {
    // The exact match needs a pass of its own: in a single pass an earlier frame that merely
    // starts with the name would win. The result refers to the canvas the frame holds, so it must
    // not outlive that image.
    for (const Frame& f : frames)
        if (f.name == name) return *f.image;
    for (const Frame& f : frames)
        if (f.name.starts_with(name)) return *f.image;
    throw std::runtime_error("palette picture: no frame named " + name);
}

// A dirt block with a grass top, as the walls of an editor level are painted.
void paintWall(cairo_t* cr) {
    draw::roundedRect(cr, 4, 4, ICON - 8, ICON - 8, 5);
    draw::fillAndStroke(cr, Color::parse("#8a5a34"), Color::parse("#3e2412"), 2);
    draw::roundedRect(cr, 4, 4, ICON - 8, 10, 4);
    draw::fillAndStroke(cr, Color::parse("#5fbf4a"), Color::parse("#2a5e1e"), 1.5);
    draw::color(cr, Color::parse("#6e4426"));
    for (const auto& [x, y] : {std::pair{12.0, 22.0}, {24.0, 28.0}, {18.0, 31.0}, {28.0, 19.0}}) {
        draw::ellipse(cr, x, y, 2.2, 1.6);
        cairo_fill(cr);
    }
}

// The part of a picture an icon shows (all of it unless the recipe crops it), in its pixels.
struct Crop {
    double x, y, width, height;
};

void paintPicture(cairo_t* cr, const Canvas& picture, const Crop& crop) {
    // The smaller ratio makes both sides fit into 36 px, and it may enlarge: 32 x 32 grows by
    // 1.125 to 36 x 36, while 32 x 96 shrinks by 0.375 to 12 x 36 and starts at x 14.
    const double scale = std::min((ICON - 2 * MARGIN) / crop.width, (ICON - 2 * MARGIN) / crop.height);
    const double w = crop.width * scale, h = crop.height * scale;
    cairo_save(cr);
    cairo_translate(cr, (ICON - w) / 2, (ICON - h) / 2);
    // The clip is set before scaling, in icon pixels, and cuts off what lies outside the crop. The
    // crop's offset is used after it, in picture pixels.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.surface(), -crop.x, -crop.y);
    // Acts on the current source only, so it has to follow the call that sets it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Diagonal stripes over the picture: the mark of the reversed movers, also on the reversed pistons.
void paintHatch(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_line_width(cr, 2.5);
    draw::color(cr, Color::parse("#1a1030").withAlpha(0.45));
    // Each line runs 40 px to the right as it rises, so starting at -40 is what covers the upper
    // left half.
    for (double d = -ICON; d < ICON; d += 8) {
        cairo_move_to(cr, d, ICON);
        cairo_line_to(cr, d + ICON, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A round white badge in the lower right with a dark arrow (a side's arrow, or a turn).
void paintBadge(cairo_t* cr, const std::string& badge) {
    const double cx = ICON - 9, cy = ICON - 9, r = 8;
    draw::ellipse(cr, cx, cy, r, r);
    draw::fillAndStroke(cr, Color::parse("#ffffff"), Color::parse("#2b1760"), 1.5);
    draw::color(cr, Color::parse("#2b1760"));
    if (badge == "cw" || badge == "ccw") {
        const bool clockwise = badge == "cw";
        cairo_set_line_width(cr, 2);
        // Cairo's angles grow clockwise on screen. Both arcs sweep 1.3 pi, and the second is the
        // first mirrored left to right, as are the signs in the arrowhead at its end.
        cairo_new_sub_path(cr);
        if (clockwise)
            cairo_arc(cr, cx, cy, 4.5, -M_PI * 0.9, M_PI * 0.4);
        else
            cairo_arc_negative(cr, cx, cy, 4.5, -M_PI * 0.1, M_PI * 0.6);
        cairo_stroke(cr);
        const double end = clockwise ? M_PI * 0.4 : M_PI * 0.6;
        const double ex = cx + 4.5 * std::cos(end), ey = cy + 4.5 * std::sin(end);
        cairo_move_to(cr, ex + (clockwise ? 3 : -3), ey - 1);
        cairo_line_to(cr, ex - (clockwise ? 2 : -2), ey + 3);
        cairo_line_to(cr, ex - (clockwise ? 1 : -1), ey - 3);
        cairo_close_path(cr);
        cairo_fill(cr);
        return;
    }
    static const std::pair<const char*, int> sides[] = {{"up", 0}, {"right", 1}, {"down", 2}, {"left", 3}};
    int turns = -1;
    for (const auto& [name, quarter] : sides)
        if (badge == name) turns = quarter;
    if (turns < 0) throw std::runtime_error("palette picture: unknown badge " + badge);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A positive rotation is clockwise on screen, so one quarter takes the upward arrow to the
    // right, matching the table above.
    cairo_rotate(cr, turns * M_PI / 2);
    cairo_move_to(cr, 0, -5.5);
    cairo_line_to(cr, 5, 0.5);
    cairo_line_to(cr, 2, 0.5);
    cairo_line_to(cr, 2, 5);
    cairo_line_to(cr, -2, 5);
    cairo_line_to(cr, -2, 0.5);
    cairo_line_to(cr, -5, 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

FrameList paletteIcons(const RecipeBook& recipes, const FrameList& mainFrames, const FrameList& animFrames) {
    FrameList icons;
    for (const auto& [name, recipe] : recipes.entries()) {
        auto canvas = std::make_shared<Canvas>(ICON, ICON);
        cairo_t* cr = canvas->cr();
        const std::string from = recipe.text("from", "");
        if (from == "wall") {
            paintWall(cr);
        } else {
            const FrameList& frames = recipe.text("sheet", "main") == "anim" ? animFrames : mainFrames;
            const Canvas& picture = findFrame(frames, from);
            const Crop crop{recipe.number("cropX", 0), recipe.number("cropY", 0),
                            recipe.number("cropWidth", picture.width()),
                            recipe.number("cropHeight", picture.height())};
            paintPicture(cr, picture, crop);
        }
        // The hatch goes on before the badge, which would otherwise be striped over.
        if (recipe.flag("hatch", false)) paintHatch(cr);
        if (recipe.has("badge")) paintBadge(cr, recipe.text("badge", ""));
        icons.push_back({name, canvas});
    }
    return icons;
}

} // namespace spriteart

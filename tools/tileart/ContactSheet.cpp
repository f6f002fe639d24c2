/*
 * Loads and places the images first, because the sheet's size is known only once the last one has
 * its spot. Then it creates the sheet and draws title, labels, checkerboards and images at the
 * stored positions. One unreadable image stops the whole sheet.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace tileart {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
constexpr int GAP = 16, LABEL = 18, TITLE = 34, ROW_WIDTH = 1400;

void checkerboard(cairo_t* cr, int x, int y, int w, int h) {
    for (int cy = 0; cy < h; cy += 8)
        for (int cx = 0; cx < w; cx += 8) {
            double v = ((cx + cy) / 8) % 2 ? 0.62 : 0.7;
            cairo_set_source_rgb(cr, v, v, v);
            // Trims the last squares, so the pattern ends exactly at the image's edge.
            cairo_rectangle(cr, x + cx, y + cy, std::min(8, w - cx), std::min(8, h - cy));
            cairo_fill(cr);
        }
}

} // namespace

void writeContactSheet(const std::string& title, const std::vector<std::string>& images,
                       const std::string& pngPath) {
    struct Placed {
        Surface image;
        std::string label;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = GAP, y = TITLE, rowHeight = 0, width = 0;
    for (const std::string& path : images) {
        Surface image(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot read " + path);
        int w = cairo_image_surface_get_width(image.get()), h = cairo_image_surface_get_height(image.get());
        // The first test lets an image wider than a row stay at its start; otherwise it would wrap
        // and leave an empty row above.
        if (x > GAP && x + w > ROW_WIDTH) {
            x = GAP;
            y += rowHeight + LABEL + GAP;
            rowHeight = 0;
        }
        placed.push_back({std::move(image), std::filesystem::path(path).stem().string(), x, y + LABEL});
        width = std::max(width, x + w + GAP);
        rowHeight = std::max(rowHeight, h);
        // Narrow images still take 200 pixels, which leaves room for their labels: after a 32
        // pixel tile at 16 the next starts at 232.
        x += std::max(w, 200) + GAP;
    }
    // With no images this comes to 34 + 0 + 18 + 16 = 68, still a valid sheet with its title.
    int height = y + rowHeight + LABEL + GAP;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 400), height),
                  cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.19);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, GAP, 24);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 12);
    for (const Placed& p : placed) {
        int w = cairo_image_surface_get_width(p.image.get()),
            h = cairo_image_surface_get_height(p.image.get());
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, p.x, p.y - 5);
        cairo_show_text(cr, p.label.c_str());
        checkerboard(cr, p.x, p.y, w, h);
        cairo_set_source_surface(cr, p.image.get(), p.x, p.y);
        cairo_paint(cr);
    }
    // A cairo context keeps its first error, so one check covers all the drawing, but it must be
    // read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS ||
        cairo_surface_write_to_png(sheet.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngPath);
}

} // namespace tileart

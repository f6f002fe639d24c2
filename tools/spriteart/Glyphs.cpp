/*
 * Builds small pictograms by name around a centre point, as cairo paths. paintGlyph draws a
 * finished glyph by laying its outline twice through glyphPath, first shifted for a pale highlight
 * and then in ink. symbolPath only adds a shape to the current path and leaves the painting to its
 * caller. A glyph name without a branch paints nothing, while an unlisted symbol name comes out as
 * a ring.
 */
#include "Glyphs.h"

#include <cmath>

namespace spriteart {
namespace {

// Points up and down; callers rotate the context for a sideways arrow. At size 20 the tips lie 10
// from the centre, the heads are 12.8 wide, and the shaft is 4.8 wide with 7.2 of it between the
// heads.
void doubleArrow(cairo_t* cr, double cx, double cy, double size) {
    double half = size / 2, head = size * 0.32, shaft = size * 0.12;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - half);
    cairo_line_to(cr, cx + head, cy - half + head);
    cairo_line_to(cr, cx + shaft, cy - half + head);
    cairo_line_to(cr, cx + shaft, cy + half - head);
    cairo_line_to(cr, cx + head, cy + half - head);
    cairo_line_to(cr, cx, cy + half);
    cairo_line_to(cr, cx - head, cy + half - head);
    cairo_line_to(cr, cx - shaft, cy + half - head);
    cairo_line_to(cr, cx - shaft, cy - half + head);
    cairo_line_to(cr, cx - head, cy - half + head);
    cairo_close_path(cr);
}

// Builds the glyph's path (no painting).
void glyphPath(cairo_t* cr, const std::string& glyph, double cx, double cy, double size, Side towards) {
    if (glyph == "updown" || glyph == "leftright") {
        // The path is not part of cairo's saved state, so points laid down under the turn stay
        // where they are after the restore.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (glyph == "leftright") cairo_rotate(cr, M_PI / 2);
        doubleArrow(cr, 0, 0, size);
        cairo_restore(cr);
    } else if (glyph == "fourway") {
        // The two arrows cross within one path. Both wind the same way, so cairo's default winding
        // rule keeps the middle solid.
        doubleArrow(cr, cx, cy, size);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 2);
        doubleArrow(cr, 0, 0, size);
        cairo_restore(cr);
    } else if (glyph == "star") {
        draw::star(cr, cx, cy, size / 2, size * 0.22, 5);
    } else if (glyph == "grip") {
        // Six dots, three across and two down, as j takes only -1 and 1. Their radius is fixed at
        // 1.6; only the spacing grows with the size.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; j += 2)
                draw::ellipse(cr, cx + i * size * 0.3, cy + j * size * 0.18, 1.6, 1.6);
    } else if (glyph == "chevron" || glyph == "arrow") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Both shapes are built pointing up and turned clockwise by a quarter for each step away
        // from Side::Up, so the values of Side must run clockwise, one apart.
        cairo_rotate(cr, (int(towards) - int(Side::Up)) * M_PI / 2);
        if (glyph == "arrow") {
            draw::arrowUp(cr, 0, 0, size);
        } else {
            for (double off : {-size * 0.22, size * 0.22}) {
                cairo_move_to(cr, -size * 0.42, off + size * 0.18);
                cairo_line_to(cr, 0, off - size * 0.2);
                cairo_line_to(cr, size * 0.42, off + size * 0.18);
                cairo_line_to(cr, size * 0.42, off + size * 0.34);
                cairo_line_to(cr, 0, off - size * 0.04);
                cairo_line_to(cr, -size * 0.42, off + size * 0.34);
                cairo_close_path(cr);
            }
        }
        cairo_restore(cr);
    } else if (glyph == "nectar") {
        cairo_move_to(cr, cx, cy - size / 2);
        cairo_curve_to(cr, cx + size * 0.1, cy - size * 0.2, cx + size * 0.4, cy, cx + size * 0.4,
                       cy + size * 0.15);
        // Starts at angle 0, exactly where the curve ended, and runs through the bottom to the
        // left side. At size 20 the round part has radius 8 about cy + 3 and so reaches down to cy
        // + 11.
        cairo_arc(cr, cx, cy + size * 0.15, size * 0.4, 0, M_PI);
        cairo_curve_to(cr, cx - size * 0.4, cy, cx - size * 0.1, cy - size * 0.2, cx, cy - size / 2);
        cairo_close_path(cr);
    } else if (glyph == "gem") {
        cairo_move_to(cr, cx - size * 0.45, cy - size * 0.12);
        cairo_line_to(cr, cx - size * 0.22, cy - size * 0.4);
        cairo_line_to(cr, cx + size * 0.22, cy - size * 0.4);
        cairo_line_to(cr, cx + size * 0.45, cy - size * 0.12);
        cairo_line_to(cr, cx, cy + size * 0.45);
        cairo_close_path(cr);
    }
}

} // namespace

void paintGlyph(cairo_t* cr, const std::string& glyph, double cx, double cy, double size, const Color& ink,
                Side towards) {
    if (glyph.empty() || glyph == "none") return;
    // Drops any path the caller left behind, which the first fill would otherwise paint as well.
    cairo_new_path(cr);
    // Lies 0.8 to the right and down, so once the ink covers it only a pale rim shows along those
    // edges.
    glyphPath(cr, glyph, cx + 0.8, cy + 0.8, size, towards);
    draw::color(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    glyphPath(cr, glyph, cx, cy, size, towards);
    draw::color(cr, ink);
    cairo_fill(cr);
    if (glyph == "nectar") {
        draw::ellipse(cr, cx - size * 0.15, cy + size * 0.05, size * 0.1, size * 0.15);
        draw::color(cr, {1, 1, 1, 0.8});
        cairo_fill(cr);
    }
}

void symbolPath(cairo_t* cr, const std::string& symbol, double cx, double cy, double size) {
    double r = size / 2;
    if (symbol == "circle") {
        draw::ellipse(cr, cx, cy, r, r);
    } else if (symbol == "square") {
        draw::roundedRect(cr, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, 1.5);
    } else if (symbol == "triangle") {
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r, cy + r * 0.8);
        cairo_line_to(cr, cx - r, cy + r * 0.8);
        cairo_close_path(cr);
    } else if (symbol == "diamond") {
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.8, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.8, cy);
        cairo_close_path(cr);
    } else if (symbol == "star") {
        draw::star(cr, cx, cy + r * 0.05, r * 1.05, r * 0.45, 5);
    } else if (symbol == "heart") {
        cairo_move_to(cr, cx, cy + r);
        cairo_curve_to(cr, cx - r * 1.3, cy, cx - r * 0.9, cy - r * 1.1, cx, cy - r * 0.4);
        cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.1, cx + r * 1.3, cy, cx, cy + r);
        cairo_close_path(cr);
    } else { // ring
        draw::ellipse(cr, cx, cy, r, r);
        draw::ellipse(cr, cx, cy, r * 0.5, r * 0.5);
        // Both ellipses wind the same way, so it takes the even-odd rule to leave the inner one
        // open. The rule stays set on cr after the return; a caller that goes on drawing needs a
        // save and restore around the call.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

} // namespace spriteart

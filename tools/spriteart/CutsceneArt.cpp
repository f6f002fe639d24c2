/*
 * Draws the cutscenes' caption boards, controls diagrams and props, each onto a fresh canvas
 * returned through a shared pointer. The public functions read their options from a recipe entry,
 * with defaults, then paint from back to front: captions and controls start with a board and put
 * text, keys, pad or phones on top, while props stand alone. The helpers share one cairo context
 * and its current path, so a path left over from one would end up in the next one's fill or
 * stroke. An unknown device or shape throws runtime_error.
 */
#include "CutsceneArt.h"

#include "ExitArt.h"
#include "ObjectFrames.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace spriteart {
namespace {

const Color INK = Color::parse("#2b1760");
const Color BOARD = Color::parse("#fff8e6");
const Color KEY_TOP = Color::parse("#ffffff"), KEY_SIDE = Color::parse("#b9aee0");
const Color ACCENT = Color::parse("#f2b62c");

// Blank lines in the middle are kept, but a final "\n" adds no extra line, and empty text gives no
// lines at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Centred lines of text filled with `ink`, the first baseline at `top` + ascent.
void centredLines(cairo_t* cr, const GameFont& font, const std::vector<std::string>& lines, double size,
                  double centreX, double top, const Color& ink) {
    // The factors 1.05 and 0.82 also appear in captionPicture's height calculation; changing them
    // in one place only would push the text off its even margins.
    const double lineHeight = size * 1.05;
    for (size_t i = 0; i < lines.size(); ++i) {
        const GameFont::Extent extent = font.measure(lines[i], size);
        font.appendPath(cr, lines[i], centreX - extent.width / 2, top + extent.ascent * 0.82 + i * lineHeight,
                        size);
    }
    // All lines are gathered into one path and filled together here.
    draw::color(cr, ink);
    cairo_fill(cr);
}

// A board with a soft shadow and a dark rim.
void board(cairo_t* cr, double x, double y, double w, double h, const Color& fill, const Color& rim) {
    // The shadow reaches down to y + h while the board's face stops at y + h - 6, so a strip of it
    // shows along the bottom.
    draw::roundedRect(cr, x + 2, y + 6, w - 4, h - 6, 22);
    draw::color(cr, rim.withAlpha(0.35));
    cairo_fill(cr);
    // The inset of 2 is half the 4 px rim: the stroke is centred on this outline, so its outer
    // edge lands exactly on x and y and is not cut off at the canvas border.
    draw::roundedRect(cr, x + 2, y + 2, w - 4, h - 8, 22);
    draw::fillVertical(cr, fill, fill.darker(0.06), y + 2, y + h - 6);
    cairo_set_line_width(cr, 4);
    draw::color(cr, rim);
    // Strokes the outline traced for the gradient, so no new path may be started between the two.
    cairo_stroke(cr);
}

// A key cap at (x, y), w x h, with a letter or a glyph drawn by `face` round its middle.
void keyCap(cairo_t* cr, double x, double y, double w, double h,
            const std::function<void(double, double)>& face) {
    draw::roundedRect(cr, x, y, w, h, 10);
    draw::fillAndStroke(cr, KEY_SIDE, INK, 3);
    // The light top is inset 5 px at the sides and 3 px above but ends 10 px short of the bottom,
    // where the darker side shows and gives the key its depth.
    draw::roundedRect(cr, x + 5, y + 3, w - 10, h - 13, 8);
    draw::fillVertical(cr, KEY_TOP, KEY_TOP.darker(0.05), y + 3, y + h - 10);
    // Drops the outline of the key's top, which would otherwise be filled along with the letter or
    // arrow that `face` draws.
    cairo_new_path(cr);
    // The face is centred on the light top, not on the whole key: for a 68 px key that is y + 32
    // instead of y + 34.
    face(x + w / 2, y + (h - 10) / 2 + 3);
}

void letterFace(cairo_t* cr, const GameFont& font, const std::string& letter, double cx, double cy,
                double size) {
    const GameFont::Extent extent = font.measure(letter, size);
    // Capitals are taken to be 0.82 of the ascent high, so a baseline 0.41 below cy centres them
    // vertically.
    font.appendPath(cr, letter, cx - extent.width / 2, cy + extent.ascent * 0.41, size);
    draw::color(cr, INK);
    cairo_fill(cr);
}

// An arrow pointing `quarterTurns` clockwise quarter turns from up.
void arrowFace(cairo_t* cr, double cx, double cy, double size, int quarterTurns, const Color& fill = INK) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // With y pointing down, a positive angle turns clockwise on the screen, so 1 points right, 2
    // down and 3 left.
    cairo_rotate(cr, quarterTurns * M_PI / 2);
    draw::arrowUp(cr, 0, 0, size);
    draw::color(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A word below a group of keys, in the accent-edged style of the captions.
void groupLabel(cairo_t* cr, const GameFont& font, const std::string& text, double cx, double top) {
    centredLines(cr, font, linesOf(text), 34, cx, top, INK);
}

// The arrow keys in their inverted T and W, A, S and D beside them.
void keyboardKeys(cairo_t* cr, const GameFont& font, double left, double right, double top) {
    const double k = 68, gap = 8;
    // Arrows: up above the middle of left, down, right.
    const double ax = left - (3 * k + 2 * gap) / 2, wx = right - (3 * k + 2 * gap) / 2;
    keyCap(cr, ax + k + gap, top, k, k, [&](double cx, double cy) { arrowFace(cr, cx, cy, 30, 0); });
    for (int i = 0; i < 3; ++i)
        keyCap(cr, ax + i * (k + gap), top + k + gap, k, k, [&, i](double cx, double cy) {
            // The keys run left, down, right, which is 3, 2 and 1 quarter turns from up.
            arrowFace(cr, cx, cy, 30, i == 0 ? 3 : i == 1 ? 2 : 1);
        });
    keyCap(cr, wx + k + gap, top, k, k, [&](double cx, double cy) { letterFace(cr, font, "W", cx, cy, 40); });
    const char* row[] = {"A", "S", "D"};
    for (int i = 0; i < 3; ++i)
        keyCap(cr, wx + i * (k + gap), top + k + gap, k, k,
               [&, i](double cx, double cy) { letterFace(cr, font, row[i], cx, cy, 40); });
}

// A game pad seen from above: the d-pad on the left, four face buttons on the right, shoulders on top.
void gamepad(cairo_t* cr, const GameFont& font, double cx, double top) {
    const double w = 420, h = 150, x = cx - w / 2, body = top + 38;
    // Shoulder buttons, lit: they turn the world.
    for (double sx : {x + 40, x + w - 140}) {
        draw::roundedRect(cr, sx, top, 100, 50, 16);
        draw::fillAndStroke(cr, ACCENT, INK, 3);
    }
    letterFace(cr, font, "L", x + 90, top + 17, 26);
    letterFace(cr, font, "R", x + w - 90, top + 17, 26);
    draw::roundedRect(cr, x, body, w, h, 74);
    draw::fillAndStroke(cr, Color::parse("#5b4a8c"), INK, 4);
    // The d-pad, lit: it slides.
    const double dx = x + 105, dy = body + h / 2, arm = 24, reach = 58;
    cairo_rectangle(cr, dx - arm, dy - reach, 2 * arm, 2 * reach);
    cairo_rectangle(cr, dx - reach, dy - arm, 2 * reach, 2 * arm);
    draw::color(cr, KEY_TOP);
    // Keeps the two crossed bars as the current path so that the stroke below can outline them.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    draw::color(cr, INK);
    cairo_stroke(cr);
    for (int q = 0; q < 4; ++q)
        arrowFace(cr, dx + 39 * std::sin(q * M_PI / 2), dy - 39 * std::cos(q * M_PI / 2), 20, q);
    // Face buttons, plain.
    const double bx = x + w - 105;
    for (auto [ox, oy] :
         {std::pair{0.0, -38.0}, std::pair{38.0, 0.0}, std::pair{0.0, 38.0}, std::pair{-38.0, 0.0}}) {
        draw::ellipse(cr, bx + ox, dy + oy, 17, 17);
        draw::fillAndStroke(cr, KEY_SIDE, INK, 3);
    }
}

// A phone held sideways: a swipe across its screen, and the phone tipped with a curved arrow round it.
void phone(cairo_t* cr, double cx, double cy, double angle, bool swipe) {
    cairo_save(cr);
    // Everything below is laid out round (0, 0), so the rotation tips the phone about its own
    // middle.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    draw::roundedRect(cr, -110, -62, 220, 124, 20);
    draw::fillAndStroke(cr, Color::parse("#3c3360"), INK, 4);
    draw::roundedRect(cr, -92, -48, 184, 96, 8);
    draw::fillVertical(cr, Color::parse("#7ec8e3"), Color::parse("#53a3b1"), -48, 48);
    // The path is not part of what cairo_restore brings back. A leftover screen outline would be
    // stroked with the trail, or joined by a line to the arc that controlsPicture draws after the
    // tilted phone.
    cairo_new_path(cr);
    if (swipe) {
        // A fingertip and its trail.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 10);
        cairo_move_to(cr, -60, 10);
        cairo_line_to(cr, 40, 10);
        draw::color(cr, Color{1, 1, 1, 0.8});
        cairo_stroke(cr);
        arrowFace(cr, 52, 10, 34, 1, Color{1, 1, 1, 1});
        // Drawn last so that the fingertip covers the start of the trail.
        draw::ellipse(cr, -60, 10, 14, 14);
        draw::fillAndStroke(cr, ACCENT, INK, 3);
    }
    cairo_restore(cr);
}

} // namespace

std::shared_ptr<Canvas> captionPicture(const GameFont& font, const RecipeEntry& recipe) {
    const std::vector<std::string> lines = linesOf(recipe.text("text", ""));
    const double size = recipe.number("size", 34);
    double textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, font.measure(line, size).width);
    // The recipe's width is a minimum: text that needs more, with 32 px on either side, widens the
    // board.
    const int width = int(std::max(recipe.number("width", 0), std::ceil(textWidth + 64)));
    // From the first line's cap height to the last baseline, with even room above and below.
    const double capHeight = font.measure(lines.empty() ? "A" : lines.front(), size).ascent * 0.82;
    // The 48 px are the 20 above the capitals, passed as `top` below, plus 28 under the last
    // baseline, which include the strip where the board's shadow shows. Each line after the first
    // adds 1.05 times the size.
    const int height = int(std::ceil(capHeight + (lines.size() - 1) * size * 1.05 + 48));
    auto canvas = std::make_shared<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    const Color ink = recipe.color("ink", "#2b1760");
    board(cr, 0, 0, width, height, recipe.color("fill", "#fff8e6"), ink);
    centredLines(cr, font, lines, size, width / 2.0, 20, ink);
    return canvas;
}

std::shared_ptr<Canvas> controlsPicture(const GameFont& font, const RecipeEntry& recipe) {
    const std::string device = recipe.text("device", "keyboard");
    const int width = 820, height = 290;
    auto canvas = std::make_shared<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    board(cr, 0, 0, width, height, BOARD, INK);
    // The two groups are centred at 229.6 and 590.4, equally far from the board's middle at 410.
    const double left = width * 0.28, right = width * 0.72, labelTop = 210;
    if (device == "keyboard") {
        keyboardKeys(cr, font, left, right, 38);
        groupLabel(cr, font, "SLIDE", left, labelTop);
        groupLabel(cr, font, "TURN THE WORLD", right, labelTop);
    } else if (device == "gamepad") {
        gamepad(cr, font, width / 2.0, 20);
        // The pad's body ends at 20 + 38 + 150 = 208, close to labelTop, so its labels move down
        // 22 px.
        groupLabel(cr, font, "D-PAD: SLIDE", left - 20, labelTop + 22);
        groupLabel(cr, font, "L / R: TURN THE WORLD", right + 10, labelTop + 22);
    } else if (device == "touch") {
        phone(cr, left, 118, 0, true);
        phone(cr, right, 118, -0.3, false);
        // A curved arrow over the tipped phone.
        const double r = 110, cy = 118, from = -2.45, to = -0.7;
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, right, cy, r, from, to);
        draw::color(cr, ACCENT);
        cairo_stroke(cr);
        const double ex = right + r * std::cos(to), ey = cy + r * std::sin(to);
        // (tx, ty) is the direction of travel at the arc's end and (nx, ny) points outwards from
        // its centre. The arrowhead's tip lies 20 px ahead, its base corners 16 px to either side
        // and 4 px back, so it overlaps the arc's end.
        const double tx = -std::sin(to), ty = std::cos(to), nx = std::cos(to), ny = std::sin(to);
        cairo_move_to(cr, ex + tx * 20, ey + ty * 20);
        cairo_line_to(cr, ex + nx * 16 - tx * 4, ey + ny * 16 - ty * 4);
        cairo_line_to(cr, ex - nx * 16 - tx * 4, ey - ny * 16 - ty * 4);
        cairo_close_path(cr);
        draw::fillAndStroke(cr, ACCENT, INK, 2);
        groupLabel(cr, font, "SWIPE TO SLIDE", left, labelTop);
        groupLabel(cr, font, "TILT TO TURN THE WORLD", right, labelTop);
    } else {
        throw std::runtime_error("unknown controls device " + device);
    }
    return canvas;
}

std::shared_ptr<Canvas> propPicture(const RecipeEntry& recipe, const RecipeBook& palette) {
    const std::string shape = recipe.text("shape", "egg");
    const int size = int(recipe.number("size", 64));
    auto canvas = std::make_shared<Canvas>(size, size);
    cairo_t* cr = canvas->cr();
    const double c = size / 2.0;
    if (shape == "egg") {
        // The egg is painted in a space of 32 units, so a 64 px picture scales by 2. The door
        // below does the same, while the heart uses fractions of `size` directly.
        cairo_scale(cr, size / 32.0, size / 32.0);
        paintEgg(cr, palette.entry("egg"), 1.2); // the glint showing
    } else if (shape == "heart") {
        // Two mirrored curves: from the bottom tip up round the left lobe to the notch at 0.3,
        // then down round the right lobe to the tip.
        cairo_move_to(cr, c, size * 0.86);
        cairo_curve_to(cr, size * 0.05, size * 0.5, size * 0.12, size * 0.08, c, size * 0.3);
        cairo_curve_to(cr, size * 0.88, size * 0.08, size * 0.95, size * 0.5, c, size * 0.86);
        cairo_close_path(cr);
        // The outline is 5% of the size but at least 2 px: 3.2 at 64 px, and the minimum applies
        // below 40 px.
        draw::fillAndStroke(cr, Color::parse("#ff6b8a"), Color::parse("#7a1030"), std::max(2.0, size * 0.05));
    } else if (shape == "door") {
        cairo_scale(cr, size / 32.0, size / 32.0);
        paintExitDoor(cr, 1, 0.2);
    } else {
        throw std::runtime_error("unknown prop shape " + shape);
    }
    return canvas;
}

} // namespace spriteart

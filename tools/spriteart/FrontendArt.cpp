/*
 * Turns the front end's recipe entries into a list of named pictures. frontendPictures walks the
 * entries in the book's order, picks a painter by the entry's "kind" and appends one or more
 * frames. The painters here read colours, sizes and texts from the recipe with built-in defaults,
 * draw on a new canvas and share no changing state. Those that draw text first measure it with
 * GameFont to size the canvas, then stroke and fill the outlines the font appends. An unknown
 * kind, icon glyph or hero pose name throws, so the caller gets no list at all rather than one
 * with a picture left out.
 */
#include "FrontendArt.h"

#include "CharacterPainter.h"
#include "CutsceneArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace spriteart {
namespace {

constexpr int LOOK_SIZE = 64;
// Radius for a shape inset by 2. The outline, inset by 1, uses 15 and the body, inset by 3, uses
// 13, which keeps all the rounded corners concentric.
constexpr double CORNER = 14;

enum class Look { Norm, Over, Down };

// The bevelled slab: a dark outline, a lip below the body, a body with a soft top-to-bottom
// gradient and a glossy band across its top. The over look is brighter with a white rim; the down
// look is darker and sits on its lip, as if pressed in.
std::shared_ptr<Canvas> slab(const RecipeEntry& recipe, Look look) {
    Color fill = recipe.color("fill", "#888888"), outline = recipe.color("outline", "#222222"),
          lip = recipe.color("lip", "#555555");
    if (look == Look::Over) fill = fill.lighter(0.22), lip = lip.lighter(0.15);
    if (look == Look::Down) fill = fill.darker(0.12);
    // Pressed in, the body starts 3 pixels lower and shows only 2 pixels of lip. It then runs from
    // y 6 to 59, against 3 to 55 in the other looks; the lip shape itself ends at 61 in all of
    // them.
    const double s = LOOK_SIZE, inset = 2, lipHeight = look == Look::Down ? 2 : 6;
    const double press = look == Look::Down ? 3 : 0;
    auto canvas = std::make_shared<Canvas>(LOOK_SIZE, LOOK_SIZE);
    cairo_t* cr = canvas->cr();

    // Outline and lip: the whole slab's silhouette.
    draw::roundedRect(cr, inset - 1, inset - 1, s - 2 * inset + 2, s - 2 * inset + 2, CORNER + 1);
    // Filled whole and then covered by the smaller lip shape, so only a ring 2 pixels wide stays
    // visible.
    draw::color(cr, outline);
    cairo_fill(cr);
    draw::roundedRect(cr, inset + 1, inset + 1, s - 2 * inset - 2, s - 2 * inset - 2, CORNER - 1);
    draw::color(cr, lip);
    cairo_fill(cr);
    // The body, standing on its lip.
    const double top = inset + 1 + press, bodyHeight = s - 2 * inset - 2 - lipHeight - press;
    draw::roundedRect(cr, inset + 1, top, s - 2 * inset - 2, bodyHeight, CORNER - 1);
    draw::fillVertical(cr, fill.lighter(0.18), fill.darker(0.06), top, top + bodyHeight);
    // fillVertical leaves the path in place, so it is dropped here; otherwise the gloss fill would
    // take in the body again.
    cairo_new_path(cr);
    // Gloss across the top third.
    draw::roundedRect(cr, inset + 5, top + 3, s - 2 * inset - 10, bodyHeight * 0.36, CORNER - 5);
    draw::fillVertical(cr, Color{1, 1, 1, look == Look::Over ? 0.55 : 0.38}, Color{1, 1, 1, 0.04}, top + 3,
                       top + 3 + bodyHeight * 0.36);
    cairo_new_path(cr);
    // Drawn after the body and the gloss so that the rim lies over both, but before the mark,
    // which may overlap it.
    if (look == Look::Over) {
        draw::roundedRect(cr, inset + 0.5, inset + 0.5, s - 2 * inset - 1, s - 2 * inset - 1, CORNER);
        cairo_set_line_width(cr, 2);
        draw::color(cr, Color{1, 1, 1, 0.9});
        cairo_stroke(cr);
    }

    const std::string mark = recipe.text("mark", "");
    // The centre follows the body, so a lock sinks with the press: cy is 29 normally and 32.5 in
    // the down look. A mark name other than the two below adds nothing to the slab.
    const double cx = s / 2, cy = top + bodyHeight / 2;
    if (mark == "star") {
        // A completed level: a small white star in the corner, clear of the number in the middle.
        draw::star(cr, s - 15, top + 10, 7, 3.2, 5);
        draw::fillAndStroke(cr, Color{1, 1, 1, 1}, outline, 1.4);
    } else if (mark == "lock") {
        cairo_set_line_width(cr, 4);
        draw::color(cr, outline);
        // The shackle: half a circle over the top, the right leg, then a jump to the left leg.
        // Both legs end 1 pixel below the top edge of the lock's body, which is painted later and
        // hides their ends.
        cairo_arc(cr, cx, cy - 4, 7, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + 7, cy);
        cairo_move_to(cr, cx - 7, cy);
        cairo_line_to(cr, cx - 7, cy - 4);
        cairo_stroke(cr);
        draw::roundedRect(cr, cx - 11, cy - 1, 22, 16, 4);
        draw::fillAndStroke(cr, fill.lighter(0.35), outline, 2);
        draw::ellipse(cr, cx, cy + 6, 2.5, 2.5);
        draw::color(cr, outline);
        cairo_fill(cr);
    }
    return canvas;
}

// White text with a dark edge and a soft shadow below, sized to the text.
std::shared_ptr<Canvas> label(const GameFont& font, const std::string& text, double size, const Color& edge) {
    const GameFont::Extent extent = font.measure(text, size);
    // Half the stroke falls outside the letters, and the pad holds it with room to spare. At size
    // 30 the stroke is 4.2 and the pad 6.2; below a size of about 21.4 the stroke stays at 3.
    const double stroke = std::max(3.0, size * 0.14), pad = stroke + 2;
    const int width = int(std::ceil(extent.width + 2 * pad));
    // The extra 2 makes room for the shadow, which is drawn 2 pixels lower than the text.
    const int height = int(std::ceil(extent.ascent * 0.82 + 2 * pad + 2));
    auto canvas = std::make_shared<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    // Capitals and digits rise about 0.82 of the ascent; sit them in the middle.
    const double baseline = pad + extent.ascent * 0.82;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    font.appendPath(cr, text, pad, baseline + 2, size);
    cairo_set_line_width(cr, stroke);
    draw::color(cr, edge.withAlpha(0.45));
    cairo_stroke(cr);
    font.appendPath(cr, text, pad, baseline, size);
    draw::color(cr, edge);
    // The edge goes down before the fill, so the white covers its inner half and the letters keep
    // their full weight. The path has to survive the stroke for that fill.
    cairo_stroke_preserve(cr);
    draw::fillVertical(cr, Color{1, 1, 1, 1}, Color{0.9, 0.93, 1, 1}, baseline - extent.ascent * 0.82,
                       baseline);
    cairo_new_path(cr);
    return canvas;
}

// Any style other than "onBlue" gets the purple edge, a misspelt one included.
Color edgeOf(const std::string& style) {
    return Color::parse(style == "onBlue" ? "#123f73" : "#2b1760");
}

// Lines of labels stacked and centred: "text" breaks at "|", a line starting with "*" is a heading
// (headSize px); an empty line is a gap of half a line.
std::shared_ptr<Canvas> lines(const GameFont& font, const RecipeEntry& recipe) {
    const double size = recipe.number("size", 26), headSize = recipe.number("headSize", 40);
    const Color edge = edgeOf(recipe.text("style", "onBlue"));
    const std::string text = recipe.text("text", "");
    std::vector<std::shared_ptr<Canvas>> rows;
    // Running while start <= size means that an empty text still gives one empty line, and a
    // trailing "|" gives a last empty one. The text "*Hi||Go" becomes a heading, a gap and a plain
    // line. After the last line, start is size + 1, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.empty())
            rows.push_back(nullptr);
        else if (line[0] == '*')
            rows.push_back(label(font, line.substr(1), headSize, edge));
        else
            rows.push_back(label(font, line, size, edge));
        start = end + 1;
    }
    // Height of a null row, 15.6 pixels at the default size of 26. It depends on the plain text
    // size even next to a heading.
    const double gap = size * 0.6;
    // Starts at 1 so that a text made of gaps alone still gets a canvas with some width.
    int width = 1;
    double height = 0;
    for (const auto& row : rows) {
        width = std::max(width, row ? row->width() : 0);
        height += row ? row->height() : gap;
    }
    auto canvas = std::make_shared<Canvas>(width, int(std::ceil(height)));
    double y = 0;
    for (const auto& row : rows) {
        // Floored so that an odd difference in width does not shift the row by half a pixel.
        if (row) canvas->paste(*row, std::floor((width - row->width()) / 2.0), y);
        y += row ? row->height() : gap;
    }
    return canvas;
}

// The shape is inset by 1, half the stroke width, so the edge stays inside the canvas. The radius
// is half the inset height, which makes the ends half circles: 11 for the default height of 24.
std::shared_ptr<Canvas> track(const RecipeEntry& recipe) {
    const int w = int(recipe.number("width", 256)), h = int(recipe.number("height", 24));
    auto canvas = std::make_shared<Canvas>(w, h);
    cairo_t* cr = canvas->cr();
    draw::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    draw::fillAndStroke(cr, recipe.color("fill", "#2a1f4d"), recipe.color("edge", "#8482c0"), 2);
    return canvas;
}

// A studio's mark: a round emblem with the word's first letter, the word beside it, a tagline below.
std::shared_ptr<Canvas> logo(const GameFont& font, const RecipeEntry& recipe) {
    const std::string word = recipe.text("word", "STUDIO"), tagline = recipe.text("tagline", "");
    const Color emblem = recipe.color("emblem", "#f2b62c"), ink = recipe.color("ink", "#ffffff"),
                shade = recipe.color("shade", "#222222");
    // These fix the layout: the emblem spans x 8 to 148 and the text starts at 176, on a canvas
    // 156 high. The 8 pixels round the emblem hold the outer 3 of its rim and the shadow, which
    // lies 3 to the right and 5 down.
    const double wordSize = 96, tagSize = 34, emblemRadius = 70;
    const GameFont::Extent wordExtent = font.measure(word, wordSize),
                           tagExtent = font.measure(tagline, tagSize);
    const double textLeft = emblemRadius * 2 + 36;
    const int width = int(std::ceil(textLeft + std::max(wordExtent.width, tagExtent.width) + 16));
    const int height = int(emblemRadius * 2 + 16);
    auto canvas = std::make_shared<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    const double cx = emblemRadius + 8, cy = height / 2.0;
    draw::ellipse(cr, cx + 3, cy + 5, emblemRadius, emblemRadius);
    draw::color(cr, shade.withAlpha(0.5));
    cairo_fill(cr);
    draw::ellipse(cr, cx, cy, emblemRadius, emblemRadius);
    draw::fillVertical(cr, emblem.lighter(0.25), emblem.darker(0.15), cy - emblemRadius, cy + emblemRadius);
    cairo_set_line_width(cr, 6);
    draw::color(cr, ink);
    cairo_stroke(cr);
    // substr accepts position 0 even in an empty word, so such a word gives an emblem without a
    // letter instead of an exception.
    const std::string initial = word.substr(0, 1);
    const GameFont::Extent initialExtent = font.measure(initial, 120);
    // Capitals rise about 0.82 of the ascent, so putting the baseline half of that, 0.41, below cy
    // centres the letter in the emblem.
    font.appendPath(cr, initial, cx - initialExtent.width / 2, cy + initialExtent.ascent * 0.41, 120);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::color(cr, shade);
    cairo_stroke_preserve(cr);
    draw::color(cr, ink);
    cairo_fill(cr);

    // With cy at 78 the word's baseline is at 90 and the tagline's at 132, which leaves 24 pixels
    // under the tagline for letters that hang down.
    const double wordBaseline = cy + 12;
    font.appendPath(cr, word, textLeft + 3, wordBaseline + 5, wordSize);
    draw::color(cr, shade.withAlpha(0.5));
    cairo_fill(cr);
    font.appendPath(cr, word, textLeft, wordBaseline, wordSize);
    draw::color(cr, ink);
    cairo_fill(cr);
    font.appendPath(cr, tagline, textLeft + 4, wordBaseline + tagSize + 8, tagSize);
    draw::color(cr, emblem.lighter(0.2));
    cairo_fill(cr);
    return canvas;
}

// One title letter: thick outline, warm gradient, a shine along its upper edge, a drop shadow.
std::shared_ptr<Canvas> titleLetter(const GameFont& font, const RecipeEntry& title,
                                    const std::string& letter) {
    const double size = title.number("size", 128);
    const GameFont::Extent extent = font.measure(letter, size);
    // At the default size of 128 the stroke is 15.36 and the pad 21.36, so the outline's outer
    // half, 7.68, fits easily. The 6 added to the height is the distance the shadow is dropped.
    const double stroke = size * 0.12, pad = stroke + 6;
    const int width = int(std::ceil(extent.width + 2 * pad));
    const int height = int(std::ceil(extent.ascent * 0.8 + 2 * pad + 6));
    auto canvas = std::make_shared<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    const double baseline = pad + extent.ascent * 0.8;
    const Color fill = title.color("fill", "#ffd23f"), low = title.color("fillLow", "#ff9a1f"),
                outline = title.color("outline", "#5a2a00"), shine = title.color("shine", "#fff6c8");
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    font.appendPath(cr, letter, pad, baseline + 6, size);
    cairo_set_line_width(cr, stroke);
    draw::color(cr, outline.withAlpha(0.5));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    font.appendPath(cr, letter, pad, baseline, size);
    draw::color(cr, outline);
    cairo_stroke_preserve(cr);
    draw::fillVertical(cr, shine, low, baseline - extent.ascent * 0.8, baseline);
    cairo_new_path(cr);
    // The gradient's warm middle, then a glint on the upper half only.
    cairo_save(cr);
    // The clip keeps the coloured band inside the letter, and the restore lifts it again. The band
    // reaches from 0.55 down to 0.2 of the ascent above the baseline and lays the plain fill
    // colour over the gradient from shine to low.
    font.appendPath(cr, letter, pad, baseline, size);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, baseline - extent.ascent * 0.55, width, extent.ascent * 0.35);
    draw::color(cr, fill.withAlpha(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    return canvas;
}

// A white pictogram with the labels' dark edge: pause bars, an arrow, quarter and half turns, a tick;
// turned by `quarterTurns` clockwise quarter turns.
std::shared_ptr<Canvas> icon(const std::string& glyph, double size, const Color& edge, int quarterTurns) {
    auto canvas = std::make_shared<Canvas>(int(size), int(size));
    cairo_t* cr = canvas->cr();
    const double c = size / 2, stroke = std::max(3.0, size * 0.09);
    // Moves the origin to the middle, turns, and moves it back, so the glyphs below can use plain
    // canvas coordinates whatever the turn. With y pointing down, a positive angle turns
    // clockwise.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, quarterTurns * M_PI / 2);
    cairo_translate(cr, -c, -c);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Strokes first and fills after, so the white hides the inner half of the stroke and also the
    // line where two parts of one path meet, such as an arc and its arrowhead.
    auto finish = [&] {
        cairo_set_line_width(cr, stroke);
        draw::color(cr, edge);
        cairo_stroke_preserve(cr);
        draw::color(cr, Color{1, 1, 1, 1});
        cairo_fill(cr);
    };
    // An arc round the middle from `from` to `to` (radians, clockwise) ending in an arrowhead.
    auto turn = [&](double from, double to) {
        const double r = size * 0.3, band = size * 0.13, head = size * 0.2;
        const bool clockwise = to > from;
        cairo_new_sub_path(cr);
        // Goes out along the outer arc and back along the inner one, so the band is a single
        // closed shape. cairo_arc runs towards larger angles and cairo_arc_negative towards
        // smaller ones, so the two swap places with the direction.
        if (clockwise) {
            cairo_arc(cr, c, c, r + band / 2, from, to);
            cairo_arc_negative(cr, c, c, r - band / 2, to, from);
        } else {
            cairo_arc_negative(cr, c, c, r + band / 2, from, to);
            cairo_arc(cr, c, c, r - band / 2, to, from);
        }
        cairo_close_path(cr);
        const double ex = c + r * std::cos(to), ey = c + r * std::sin(to);
        // (tx, ty) points back along the arc in either direction, so subtracting it puts the
        // arrow's tip ahead of the band's end. For a clockwise turn ending at angle 0 it is (0,
        // -1), and the tip lies below the end, the way the arc travels. (nx, ny) points outwards
        // and gives the head's two base corners.
        const double tx = -std::sin(to) * (clockwise ? -1 : 1), ty = std::cos(to) * (clockwise ? -1 : 1);
        const double nx = std::cos(to), ny = std::sin(to);
        cairo_move_to(cr, ex + nx * head, ey + ny * head);
        cairo_line_to(cr, ex - tx * head * 1.1, ey - ty * head * 1.1);
        cairo_line_to(cr, ex - nx * head, ey - ny * head);
        cairo_close_path(cr);
        finish();
    };
    if (glyph == "pause") {
        draw::roundedRect(cr, size * 0.26, size * 0.2, size * 0.17, size * 0.6, 3);
        draw::roundedRect(cr, size * 0.57, size * 0.2, size * 0.17, size * 0.6, 3);
        finish();
    } else if (glyph == "arrowUp") {
        draw::arrowUp(cr, c, c, size * 0.8);
        finish();
    } else if (glyph == "turnLeft") {
        // Runs anticlockwise over the top for 0.85 pi, or 153 degrees, and ends at the left with
        // the tip pointing down. "turnRight" is its mirror image.
        turn(-M_PI * 0.1, -M_PI * 0.95);
    } else if (glyph == "turnRight") {
        turn(-M_PI * 0.9, -M_PI * 0.05);
    } else if (glyph == "turn180") {
        // Runs clockwise from the left over the top and the right to near the bottom: 1.45 pi, or
        // 261 degrees.
        turn(-M_PI * 1.0, M_PI * 0.45);
    } else if (glyph == "tick") {
        cairo_move_to(cr, size * 0.12, size * 0.52);
        cairo_line_to(cr, size * 0.26, size * 0.38);
        cairo_line_to(cr, size * 0.42, size * 0.54);
        cairo_line_to(cr, size * 0.76, size * 0.16);
        cairo_line_to(cr, size * 0.9, size * 0.3);
        cairo_line_to(cr, size * 0.42, size * 0.82);
        cairo_close_path(cr);
        finish();
    } else {
        throw std::runtime_error("unknown icon glyph " + glyph);
    }
    return canvas;
}

// A card or a board behind text: a rounded slab with a dark edge and a lighter top band.
std::shared_ptr<Canvas> panel(const RecipeEntry& recipe) {
    const int w = int(recipe.number("width", 448)), h = int(recipe.number("height", 320));
    const Color fill = recipe.color("fill", "#6c63ac"), edge = recipe.color("edge", "#2b1760");
    auto canvas = std::make_shared<Canvas>(w, h);
    cairo_t* cr = canvas->cr();
    // The shadow is the body's shape set 4 pixels lower. The body keeps 2 pixels from the left,
    // right and top borders, just enough for the outer half of its 4 pixel edge.
    draw::roundedRect(cr, 2, 6, w - 4, h - 8, 24);
    draw::color(cr, edge.withAlpha(0.45));
    cairo_fill(cr);
    draw::roundedRect(cr, 2, 2, w - 4, h - 8, 24);
    draw::fillVertical(cr, fill.lighter(0.12), fill.darker(0.08), 2, h - 6);
    cairo_set_line_width(cr, 4);
    draw::color(cr, edge);
    cairo_stroke(cr);
    // The band is 40 pixels high whatever the panel's height, so a taller panel does not stretch
    // it.
    draw::roundedRect(cr, 12, 10, w - 24, 40, 14);
    draw::color(cr, Color{1, 1, 1, 0.12});
    cairo_fill(cr);
    return canvas;
}

// A value of a small name table; throws on a name it lacks.
template <class T> T named(const std::map<std::string, T>& table, const std::string& name, const char* what) {
    // The value is returned as a copy because callers pass a table built in place, which is gone
    // once their statement ends.
    auto it = table.find(name);
    if (it == table.end())
        throw std::runtime_error(std::string("unknown hero ") + what + " \"" + name + "\"");
    return it->second;
}

// A character waving or cheering; the cutscenes' heroes may name other eyes, mouth and arms, where they
// look (lookX -1..1), a tilt (degrees) and sleep letters ("zzz").
std::shared_ptr<Canvas> hero(const RecipeBook& characters, const RecipeEntry& recipe) {
    const double size = recipe.number("size", 112);
    // This only picks defaults: waving arms and a look of -0.5, or raised arms and 0.5. An "arms"
    // or "lookX" in the recipe wins over it.
    const bool waving = recipe.flag("waving", false);
    auto canvas = std::make_shared<Canvas>(int(size), int(size));
    const CharacterLook look = CharacterLook::from(characters.entry(recipe.text("character", "puffet")));
    // Maps 32 character units to 86% of the picture, a scale of 3.01 at the default size of 112.
    // With the offsets in `paint`, 7% stays free on each side, 5% above and 9% below.
    const double scale = size * 0.86 / 32;
    Pose pose;
    pose.eyes = named<Eyes>({{"open", Eyes::Open},
                             {"happy", Eyes::Happy},
                             {"wide", Eyes::Wide},
                             {"dizzy", Eyes::Dizzy},
                             {"sleepy", Eyes::Sleepy},
                             {"shut", Eyes::Shut}},
                            recipe.text("eyes", "happy"), "eyes");
    pose.mouth = named<Mouth>({{"usual", Mouth::Usual},
                               {"open", Mouth::Open},
                               {"small", Mouth::Small},
                               {"flat", Mouth::Flat},
                               {"yawn", Mouth::Yawn}},
                              recipe.text("mouth", "open"), "mouth");
    pose.arms =
        named<Arms>({{"rest", Arms::Rest}, {"up", Arms::Up}, {"out", Arms::Out}, {"wave", Arms::Wave}},
                    recipe.text("arms", waving ? "wave" : "up"), "arms");
    pose.lookX = recipe.number("lookX", waving ? -0.5 : 0.5);
    pose.angle = recipe.number("tilt", 0) * M_PI / 180;
    pose.zzz = recipe.number("zzz", 0);
    // Takes the context as a parameter so that the same drawing can go straight onto the canvas or
    // through drawPixelated. The block size there is in picture pixels: a pixelate of 2 at scale
    // 3.01 gives blocks of 6, and it never falls below 2.
    auto paint = [&](cairo_t* cr) {
        // A margin all round, so feet, ears and waving arms stay inside the picture.
        cairo_translate(cr, size * 0.07, size * 0.05);
        cairo_scale(cr, scale, scale);
        paintCharacter(cr, look, pose);
    };
    // A pixel-art look keeps its blocks as big, against the character, as they are in play.
    if (look.pixelate > 1)
        canvas->drawPixelated(std::max(2, int(std::lround(look.pixelate * scale))), paint);
    else
        paint(canvas->cr());
    return canvas;
}

} // namespace

// Frames are named after their entry, apart from "numbers". The default style also depends on the
// kind: labels and icons take "onPurple", lines and numbers "onBlue".
FrameList frontendPictures(const RecipeBook& frontend, const RecipeBook& characters,
                           const RecipeBook& palette, const GameFont& font) {
    FrameList frames;
    for (const auto& [name, recipe] : frontend.entries()) {
        const std::string kind = recipe.text("kind", "");
        if (kind == "look") {
            frames.push_back({name + "_norm", slab(recipe, Look::Norm)});
            if (recipe.flag("normOnly", false)) continue;
            frames.push_back({name + "_over", slab(recipe, Look::Over)});
            frames.push_back({name + "_down", slab(recipe, Look::Down)});
        } else if (kind == "label") {
            frames.push_back({name, label(font, recipe.text("text", name), recipe.number("size", 30),
                                          edgeOf(recipe.text("style", "onPurple")))});
        } else if (kind == "lines") {
            frames.push_back({name, lines(font, recipe)});
        } else if (kind == "numbers") {
            // Both ends are included, and a frame's name is the bare number without the entry's
            // name. Two entries of this kind with overlapping ranges would therefore give frames
            // of the same name.
            for (int n = int(recipe.number("from", 1)); n <= int(recipe.number("to", 20)); ++n)
                frames.push_back({std::to_string(n), label(font, std::to_string(n), recipe.number("size", 32),
                                                           edgeOf(recipe.text("style", "onBlue")))});
        } else if (kind == "icon") {
            frames.push_back({name, icon(recipe.text("glyph", ""), recipe.number("size", 48),
                                         edgeOf(recipe.text("style", "onPurple")),
                                         int(recipe.number("quarterTurns", 0)))});
        } else if (kind == "card") {
            frames.push_back({name, panel(recipe)});
        } else if (kind == "track") {
            frames.push_back({name, track(recipe)});
        } else if (kind == "logo") {
            frames.push_back({name, logo(font, recipe)});
        } else if (kind == "letters") {
            // One frame per character, numbered from 0 after the entry's name: an entry "t" with
            // the word "ABA" gives t0, t1 and t2. A repeated letter is drawn again for each place
            // it has.
            const std::string word = recipe.text("word", "QUENDLE");
            for (size_t i = 0; i < word.size(); ++i)
                frames.push_back({name + std::to_string(i), titleLetter(font, recipe, word.substr(i, 1))});
        } else if (kind == "hero") {
            frames.push_back({name, hero(characters, recipe)});
        } else if (kind == "caption") {
            frames.push_back({name, captionPicture(font, recipe)});
        } else if (kind == "controls") {
            frames.push_back({name, controlsPicture(font, recipe)});
        } else if (kind == "prop") {
            frames.push_back({name, propPicture(recipe, palette)});
        } else {
            throw std::runtime_error("front-end picture " + name + " has an unknown kind \"" + kind + "\"");
        }
    }
    return frames;
}

} // namespace spriteart

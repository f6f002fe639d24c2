/*
 * Builds the frames of the moving level objects by painting them with cairo onto small canvases
 * and pushing each with a name onto one list. objectFrames hands that list to the six add
 * functions in turn, so their order is the order of the result. Exits, risers and the chaser are
 * drawn in one position and then turned, with the integer value of Side as the number of turns, so
 * renumbering Side would turn them wrongly. Key squashes are scaled copies of one picture, while
 * squisher poses are worked out anew for each wall and gravity letter.
 */
#include "ObjectFrames.h"

#include "BlockArt.h"
#include "CharacterPainter.h"
#include "ExitArt.h"
#include "Glyphs.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace spriteart {
namespace {

constexpr double T = 32;

struct Direction {
    const char* word;  // "up", "down", "left", "right"
    const char* title; // "Up", "Down", "Left", "Right"
    Side side;
};
constexpr std::array<Direction, 4> DIRECTIONS{{{"up", "Up", Side::Up},
                                               {"down", "Down", Side::Down},
                                               {"left", "Left", Side::Left},
                                               {"right", "Right", Side::Right}}};

// Zero-padded, so 7 gives "07" and the numbered names sort in playing order.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// A copy of `source` squashed towards side `s`: `along` scales across that side's axis, `across`
// the other way, the side it lands on staying put.
std::shared_ptr<Canvas> squashedTowards(const Canvas& source, Side s, double along, double across) {
    auto out = std::make_shared<Canvas>(source.width(), source.height());
    cairo_t* cr = out->cr();
    bool vertical = s == Side::Up || s == Side::Down;
    double sx = vertical ? across : along, sy = vertical ? along : across;
    // (ax, ay) is the point the scaling leaves in place, the middle of the edge on side `s`. For a
    // 32 px key squashed Down by 0.72 and 1.12 it is (16, 32): the slab's top edge sinks from y
    // 2.5 to 10.76 and its sides spread from 2.5..29.5 to 0.88..31.12, still on the canvas.
    double ax = s == Side::Left ? 0 : s == Side::Right ? source.width() : source.width() / 2.0;
    double ay = s == Side::Up ? 0 : s == Side::Down ? source.height() : source.height() / 2.0;
    cairo_translate(cr, ax, ay);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -ax, -ay);
    cairo_surface_flush(source.surface());
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    cairo_paint(cr);
    return out;
}

// A key block: a slab of the letter's colour holding a golden key stamped with the letter's shape.
void drawKey(Canvas& canvas, const Color& colour, const std::string& symbol) {
    cairo_t* cr = canvas.cr();
    Color line = colour.darker(0.62), gold = Color::parse("#ffd23f"), goldLine = Color::parse("#7a4a00");
    draw::roundedRect(cr, 2.5, 2.5, 27, 27, 6); // inset, so landing squashes have room to widen
    draw::fillAndStroke(cr, colour, line, 1.6);
    draw::roundedRect(cr, 4.5, 4.5, 23, 23, 4);
    draw::color(cr, colour.lighter(0.35));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The three rectangles touch without overlapping and are painted as one path. The bow comes
    // afterwards and hides the shaft's top, which starts at y 14 while the bow reaches down to
    // 17.5.
    cairo_rectangle(cr, 14.5, 14, 3.5, 13); // shaft and teeth
    cairo_rectangle(cr, 18, 21, 4, 2.5);
    cairo_rectangle(cr, 18, 25, 3, 2.5);
    draw::fillAndStroke(cr, gold, goldLine, 1.1);
    draw::ellipse(cr, 16.2, 10.5, 7, 7); // the bow
    draw::fillAndStroke(cr, gold, goldLine, 1.3);
    paintSymbol(cr, symbol, 16.2, 10.5, 7, colour, goldLine);
    draw::twinkle(cr, 24, 7, 2.6, {1, 1, 1, 1});
}

void addKeys(FrameList& frames, const RecipeBook& palette) {
    // One value per landing frame: a hard squash, a weaker one, an overshoot, a small dip, then
    // 1.0, so the fifth frame has the resting size. Whenever `along` is below 1, `across` is above
    // it, and the reverse.
    const std::array<double, 5> along{0.72, 0.84, 1.06, 0.97, 1.0}, across{1.12, 1.06, 0.96, 1.01, 1.0};
    for (const char* letter : {"A", "B", "C", "D", "E", "F"}) {
        const RecipeEntry& colours = palette.entry(letter);
        auto normal = std::make_shared<Canvas>(32, 32);
        drawKey(*normal, colours.color("color"), colours.text("symbol", ""));
        std::string name = std::string("key") + letter;
        frames.push_back({name + "_normal", normal});
        for (const Direction& d : DIRECTIONS)
            for (int i = 0; i < 5; ++i)
                frames.push_back({name + "_" + d.word + "Hit" + std::to_string(i + 1),
                                  squashedTowards(*normal, d.side, along[i], across[i])});
    }
}

void addExits(FrameList& frames) {
    for (const Direction& d : DIRECTIONS) {
        std::string name = std::string("Exit") + d.title;
        for (int i = 1; i <= 19; ++i) {
            Canvas upright(32, 32);
            // Frame 19 stops at 18/19; the next equal step would be a full 1, where frame 1 takes
            // over when the spin repeats. The first argument stays at 1, the value on which the
            // appearing frames end.
            paintExitDoor(upright.cr(), 1, (i - 1) / 19.0);
            frames.push_back({name + "_" + twoDigits(i), upright.turned(int(d.side))});
        }
        for (int i = 1; i <= 14; ++i) {
            Canvas upright(32, 32);
            // Divided by one less than the count, so t reaches both 0 and 1. The cubic below is
            // flat at both ends: 0.25 becomes about 0.16, 0.5 stays 0.5.
            double t = (i - 1) / 13.0;
            paintExitDoor(upright.cr(), t * t * (3 - 2 * t), t * 0.6); // eases open while it starts to swirl
            frames.push_back({name + "_appear_" + twoDigits(i), upright.turned(int(d.side))});
        }
    }
}

// A bright speckled egg that wobbles and catches the light once a cycle.
void addEggs(FrameList& frames, const RecipeEntry& c) {
    for (int i = 1; i <= 32; ++i) {
        auto canvas = std::make_shared<Canvas>(32, 32);
        // The 32 phases leave out the end of the turn, since 2 pi would repeat egg_01.
        paintEgg(canvas->cr(), c, (i - 1) / 32.0 * 2 * M_PI);
        frames.push_back({"egg_" + twoDigits(i), canvas});
    }
}

// --- squisher -------------------------------------------------------------------------------

struct SquisherSide {
    const char* word;
    Side wall;
    char home; // the gravity letter pointing at the wall
    // Changes of gravity, from the first letter to the second, that get in-between pictures. Each
    // list pairs the home letter with the three others, then the letter pointing away from the
    // wall with the two sideways ones. The two sideways letters have no pair together, and a pair
    // is listed in one order only.
    std::array<const char*, 5> pairs;
};
const std::array<SquisherSide, 4> SQUISHER_SIDES{
    {{"down", Side::Down, 'S', {"SA", "SW", "SD", "WA", "WD"}},
     {"up", Side::Up, 'W', {"WD", "WS", "WA", "SD", "SA"}},
     {"left", Side::Left, 'A', {"AD", "AS", "AW", "DS", "DW"}},
     {"right", Side::Right, 'D', {"DA", "DW", "DS", "AW", "AS"}}}};

Side letterSide(char g) {
    return g == 'W' ? Side::Up : g == 'A' ? Side::Left : g == 'D' ? Side::Right : Side::Down;
}
bool vertical(Side s) {
    return s == Side::Up || s == Side::Down;
}

// Size in px of the bar for a side and gravity: along the wall unless gravity points away from it.
std::pair<double, double> barSize(Side wall, char g) {
    bool away = letterSide(g) == oppositeSide(wall);
    // Equal truth values mean a standing bar. For the Down wall 'W' points away, so both are true
    // and the bar is 32 x 160, while 'S', 'A' and 'D' leave it lying at 160 x 32. For the Left
    // wall both are false unless gravity is 'D', so it stands there and lies only for 'D'.
    bool barVertical = vertical(wall) == away;
    return barVertical ? std::pair{T, 5 * T} : std::pair{5 * T, T};
}

// Where the home tile sits in a frame, by the rule the squisher places its picture with.
std::pair<double, double> homeTile(Side wall, const std::string& letters, double w, double h) {
    auto has = [&](char c) { return letters.find(c) != std::string::npos; };
    double x, y;
    // Along the wall the tile sits at the end opposite the sideways gravity, or in the middle
    // without one. On the Down wall at 160 x 32 it starts at x 128 for 'A', 0 for 'D' and 64 for
    // 'S'. Letters off that axis do not count, so "SA" places it as 'A' does.
    if (vertical(wall)) {
        y = wall == Side::Down ? h - T : 0;
        x = has('A') ? w - T : has('D') ? 0 : w / 2 - T / 2;
    } else {
        x = wall == Side::Left ? 0 : w - T;
        y = has('W') ? h - T : has('S') ? 0 : h / 2 - T / 2;
    }
    return {x, y};
}

std::shared_ptr<Canvas> squisherPose(const RecipeEntry& c, Side wall, const std::string& letters, double w,
                                     double h) {
    Color body = c.color("body"), shade = c.color("shade"), line = c.color("outline"),
          teeth = c.color("teeth"), eye = c.color("eye");
    auto canvas = std::make_shared<Canvas>(int(std::round(w)), int(std::round(h)));
    cairo_t* cr = canvas->cr();
    // The rounded canvas size replaces the fractional request, so that outline, stripes and home
    // tile agree with the real edges.
    w = canvas->width();
    h = canvas->height();
    draw::roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 10);
    draw::fillVertical(cr, body.lighter(0.2), shade, 0, h);
    draw::color(cr, line);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_save(cr); // jelly stripes across the long way
    draw::roundedRect(cr, 3, 3, w - 6, h - 6, 8);
    cairo_clip(cr);
    bool wide = w >= h;
    // A length of 160 gets twelve stripes, from 10 to 142. They gather in one path and are filled
    // together under the clip.
    for (double d = 10; d < (wide ? w : h) - 6; d += 12) {
        if (wide)
            cairo_rectangle(cr, d, 0, 3, h);
        else
            cairo_rectangle(cr, 0, d, w, 3);
    }
    draw::color(cr, body.lighter(0.3).withAlpha(0.5));
    cairo_fill(cr);
    cairo_restore(cr);
    auto [hx, hy] = homeTile(wall, letters, w, h);
    double cx = hx + T / 2, cy = hy + T / 2;
    // The face looks away from the wall.
    double fx = cx - sideDx(wall) * 3, fy = cy - sideDy(wall) * 3;
    // Side by side for a wall above or below, one over the other for a wall at the side. The
    // pupils shift 1.2 px the same way as the face.
    for (int s : {-1, 1}) {
        double ex = fx + (vertical(wall) ? s * 6 : 0), ey = fy + (vertical(wall) ? -2 : s * 6);
        draw::ellipse(cr, ex, ey, 4, 4);
        draw::fillAndStroke(cr, eye, line, 1.2);
        draw::ellipse(cr, ex - sideDx(wall) * 1.2, ey - sideDy(wall) * 1.2, 1.8, 1.8);
        draw::color(cr, line);
        cairo_fill(cr);
    }
    cairo_save(cr); // a row of teeth beside the eyes
    cairo_translate(cr, fx + (vertical(wall) ? 0 : -sideDx(wall) * 6), fy + (vertical(wall) ? 6 : 0));
    if (!vertical(wall)) cairo_rotate(cr, M_PI / 2);
    // A zigzag of seven points 2.33 px apart; the odd ones drop to 2.5, which makes three teeth.
    cairo_move_to(cr, -7, -1.5);
    for (int k = 0; k <= 6; ++k)
        cairo_line_to(cr, -7 + k * (14.0 / 6), k % 2 ? 2.5 : -1.5);
    cairo_line_to(cr, 7, -1.5);
    cairo_close_path(cr);
    draw::fillAndStroke(cr, teeth, line, 1);
    cairo_restore(cr);
    return canvas;
}

void addSquisher(FrameList& frames, const RecipeEntry& c) {
    const std::string letters = "WASD";
    for (const SquisherSide& s : SQUISHER_SIDES) {
        std::string prefix = std::string("squisher_") + s.word;
        for (char g : letters) {
            auto [w, h] = barSize(s.wall, g);
            frames.push_back({prefix + g, squisherPose(c, s.wall, std::string(1, g), w, h)});
        }
        for (const char* pair : s.pairs) {
            auto [pw, ph] = barSize(s.wall, pair[0]);
            auto [qw, qh] = barSize(s.wall, pair[1]);
            for (int k = 1; k <= 3; ++k) {
                // t takes 0.25, 0.5 and 0.75; the ends are left out because the single-letter
                // poses show them. Between 32 x 160 and 160 x 32 the middle picture is 96 x 96.
                double t = k / 4.0, w = pw + (qw - pw) * t, h = ph + (qh - ph) * t;
                if (pw == qw && ph == qh) { // same shape at both ends: squeeze in, then out again
                    // Without this the three pictures would keep one size. From 160 x 32 the
                    // middle one becomes 104 x 40 and its neighbours about 120 x 38. The second
                    // line finds the short side by comparing again, which works because the long
                    // side, even cut by 35 percent, is still the longer.
                    double dip = std::sin(M_PI * t);
                    (w > h ? w : h) *= 1 - 0.35 * dip;
                    (w > h ? h : w) *= 1 + 0.25 * dip;
                }
                frames.push_back({prefix + pair + std::to_string(k), squisherPose(c, s.wall, pair, w, h)});
            }
        }
    }
}

// --- riser ------------------------------------------------------------------------------------

void addRisers(FrameList& frames, const RecipeEntry& c) {
    Color plate = c.color("plate"), spike = c.color("spike"), line = c.color("outline"), eye = c.color("eye");
    const std::array<double, 5> raised{0.0, 0.4, 0.8, 1.0, 0.45};
    for (const Direction& d : DIRECTIONS) {
        for (int i = 0; i < 5; ++i) {
            Canvas upright(32, 32); // drawn with its wall below, spikes rising upwards
            cairo_t* cr = upright.cr();
            // Over the five frames the tip goes from y 24 through 15.6 and 7.2 up to 3, then back
            // to 14.55.
            double r = raised[i], tip = 24 - r * 21;
            for (int k = 0; k < 3; ++k) {
                double x = 5 + k * 11;
                cairo_move_to(cr, x - 4.5, 25);
                cairo_line_to(cr, x, tip);
                cairo_line_to(cr, x + 4.5, 25);
                cairo_close_path(cr);
            }
            draw::fillVertical(cr, spike, spike.darker(0.3), tip, 25);
            draw::color(cr, line);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            // The plate is drawn over the spikes and starts at y 23, so fully lowered tips at 24
            // are hidden behind it.
            draw::roundedRect(cr, 1.5, 23, 29, 8, 3);
            draw::fillAndStroke(cr, plate, line, 1.4);
            for (int s : {-1, 1}) { // eyes open wide once raised
                draw::ellipse(cr, 16 + s * 6, 27, 2.2, r > 0.5 ? 2 : 0.7);
                draw::color(cr, r > 0.5 ? eye : line);
                cairo_fill(cr);
            }
            frames.push_back(
                {std::string("riser") + d.title + std::to_string(i + 1), upright.turned(int(d.side))});
        }
    }
}

// --- chaser -----------------------------------------------------------------------------------

void addChaser(FrameList& frames, const RecipeEntry& entry) {
    CharacterLook look = CharacterLook::from(entry);
    for (const Direction& d : DIRECTIONS) {
        for (bool crouch : {false, true}) {
            Canvas upright(32, 32); // drawn standing on the floor, then turned onto its side
            Pose p;
            if (crouch) {
                p.sy = 0.72;
                p.sx = 1.15;
                p.eyes = Eyes::Squint;
                p.arms = Arms::Tucked;
            }
            paintCharacter(upright.cr(), look, p);
            frames.push_back({std::string("chaser_") + d.word + (crouch ? "Crouch" : "Stand"),
                              upright.turned(int(d.side))});
        }
        // Leaping: the body at the leading tile, a streak over the tile behind.
        Canvas upward(32, 64);
        Pose leap;
        leap.airborne = true;
        leap.sy = 1.18;
        leap.sx = 0.85;
        leap.lookY = -1;
        leap.arms = Arms::Tucked;
        leap.streak = 22;
        leap.streakTowards = Side::Down;
        paintCharacter(upward.cr(), look, leap, 32, 32);
        // The leap is drawn heading up, not standing on a floor, so its turns are counted from Up;
        // adding 4 keeps the remainder from going negative. The Stand and Crouch pictures use the
        // Side value directly.
        frames.push_back(
            {std::string("chaser_move") + d.title, upward.turned((int(d.side) - int(Side::Up) + 4) % 4)});
    }
}

} // namespace

void paintEgg(cairo_t* cr, const RecipeEntry& c, double phase) {
    Color shell = c.color("shell"), shade = c.color("shade"), spot = c.color("spot"),
          spot2 = c.color("spot2"), line = c.color("outline");
    // The glow is painted over the whole surface but shows only within 16 px of (16, 17): alpha is
    // 0.6 up to radius 6, fades to 0 at 16, and a cairo gradient holds its last stop beyond that.
    cairo_pattern_t* glow = cairo_pattern_create_radial(16, 17, 6, 16, 17, 16);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_save(cr);
    // The egg rocks about its foot: the origin goes to (16, 27), the rotation acts there, and
    // moving up by 11 puts the outline's lowest point, local y 11, back on that spot. It leans up
    // to 0.22 radians each way and bobs by 0.6 px twice per cycle.
    cairo_translate(cr, 16, 27 + std::sin(phase * 2) * 0.6);
    cairo_rotate(cr, std::sin(phase) * 0.22);
    cairo_translate(cr, 0, -11);
    cairo_move_to(cr, 0, -11); // egg outline: narrower on top
    cairo_curve_to(cr, 7, -11, 9.5, 2, 9.5, 4);
    cairo_curve_to(cr, 9.5, 9, 5, 11, 0, 11);
    cairo_curve_to(cr, -5, 11, -9.5, 9, -9.5, 4);
    cairo_curve_to(cr, -9.5, 2, -7, -11, 0, -11);
    cairo_close_path(cr);
    draw::fillVertical(cr, shell, shade, -8, 11);
    draw::color(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (auto [x, y, r, s2] : {std::tuple{-3.5, -3.0, 1.8, false}, std::tuple{3.5, 1.0, 2.2, true},
                               std::tuple{-2.0, 5.5, 1.6, true}, std::tuple{4.0, -6.0, 1.3, false}}) {
        draw::ellipse(cr, x, y, r, r);
        draw::color(cr, s2 ? spot2 : spot);
        cairo_fill(cr);
    }
    draw::ellipse(cr, -3.5, -6, 2.2, 3.2);
    draw::color(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    cairo_restore(cr);
    // Comes after the restore, so the twinkle stays in place while the egg rocks. It peaks near
    // phase 2.07 with size 4.5 and full opacity, and is absent at phase 0, where the sine is
    // negative.
    double glint = std::max(0.0, std::sin(phase - 0.5)); // once a cycle a twinkle flares
    if (glint > 0.2) draw::twinkle(cr, 23, 9, 1.5 + 3 * glint, {1, 1, 1, glint});
}

FrameList objectFrames(const RecipeBook& palette) {
    FrameList frames;
    addKeys(frames, palette);
    addExits(frames);
    addEggs(frames, palette.entry("egg"));
    addSquisher(frames, palette.entry("squisher"));
    addRisers(frames, palette.entry("riser"));
    addChaser(frames, palette.entry("chaser"));
    return frames;
}

} // namespace spriteart

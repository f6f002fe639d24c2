/*
 * Paints still pictures of level objects and returns them as one named list. propPictures does the
 * naming: it loops over directions, gravities and states, fetches the palette entry and calls one
 * picture function per frame. Those functions share no state. They show direction by rotating just
 * an arrow, by turning the finished canvas or by placing parts by side; the first two rely on the
 * numeric order of Side.
 */
#include "PropArt.h"

#include "BlockArt.h"
#include "CharacterPainter.h"
#include "Glyphs.h"

#include <array>
#include <cmath>
#include <functional>
#include <tuple>

namespace spriteart {
namespace {

struct Direction {
    const char* word;
    Side side;
};
constexpr std::array<Direction, 4> DIRECTIONS{
    {{"Up", Side::Up}, {"Down", Side::Down}, {"Left", Side::Left}, {"Right", Side::Right}}};
struct Gravity {
    const char* suffix; // "W", "A", "S", "D" in upper or lower case as the key asks
    Side side;
};

// A picture drawn upright into a w x h space and turned so "down" points to `down`.
std::shared_ptr<Canvas> upright(double w, double h, Side down, const std::function<void(cairo_t*)>& paint) {
    // Width and height are those before the turn, so `paint` can work as if the floor were below,
    // whatever `down` is. Fractions of a pixel are cut off.
    Canvas canvas{int(w), int(h)};
    paint(canvas.cr());
    return canvas.turned(int(down));
}

// Turns that bring "up" to `side` (an arrow drawn pointing up then points there).
int turnsFromUp(Side side) {
    // Up gives 0. Adding 4 keeps the difference from going negative, which the remainder would
    // pass on as a negative number of turns.
    return (int(side) - int(Side::Up) + 4) % 4;
}

std::shared_ptr<Canvas> switchPicture(const RecipeEntry& colours, Side dir, bool on) {
    Color lamp = colours.color(on ? "on" : "off"), frame = colours.color("frame");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    draw::roundedRect(cr, 2, 2, 28, 28, 6);
    draw::fillAndDash(cr, frame.withAlpha(0.35), frame.darker(0.3), 2, 5, 3);
    // Painted before the lamp, so it shows only outside the lamp's radius of 10.
    if (on) draw::glow(cr, 16, 16, 3, 15, lamp, 0.9);
    draw::ellipse(cr, 16, 16, 10, 10);
    draw::fillAndStroke(cr, on ? lamp : lamp.darker(0.45), frame.darker(0.5), 1.6);
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    // Only the arrow turns; lamp and frame stay as they are. Cairo turns clockwise for positive
    // angles, so the values of Side have to run clockwise for the arrow to point at `dir`.
    cairo_rotate(cr, turnsFromUp(dir) * M_PI / 2);
    draw::arrowUp(cr, 0, 0, 13);
    draw::fillAndStroke(cr, on ? Color{1, 1, 1, 1} : Color{0.85, 0.85, 0.85, 0.7}, frame.darker(0.5), 1);
    cairo_restore(cr);
    return canvas;
}

std::shared_ptr<Canvas> buttonPicture(const RecipeEntry& colours, Side dir, bool pressed) {
    Color cap = colours.color("cap"), lit = colours.color("lit"), plate = colours.color("plate");
    Color line = plate.darker(0.6);
    auto up = [&](cairo_t* cr) { // drawn pointing up: plate on the floor, cap above
        if (pressed) draw::glow(cr, 16, 26, 2, 16, lit, 0.85);
        // A pressed cap stands 3 px above the plate instead of 8. It also reaches 2 px below the
        // plate's top at y 26, and the plate drawn over it hides that overlap, so no gap appears
        // at the joint.
        double capHeight = pressed ? 3 : 8;
        draw::roundedRect(cr, 8, 26 - capHeight, 16, capHeight + 2, 3);
        draw::fillAndStroke(cr, pressed ? lit : cap, line, 1.4);
        draw::roundedRect(cr, 3, 26, 26, 5, 2);
        draw::fillAndStroke(cr, plate, line, 1.4);
    };
    Canvas canvas(32, 32);
    up(canvas.cr());
    return canvas.turned(turnsFromUp(dir));
}

// A swirl ring; chevrons show the way a body leaves (a portal shown with the art "PortalRight"
// sends bodies out to the left).
std::shared_ptr<Canvas> portalPicture(const RecipeEntry& colours, Side artSide) {
    Color rim = colours.color("rim"), core = colours.color("core"), glow = colours.color("glow");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 1, 16, 16, 15);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, glow.r, glow.g, glow.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, rim.r, rim.g, rim.b, 0.9);
    draw::ellipse(cr, 16, 16, 14, 14);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2.5);
    draw::color(cr, rim.darker(0.35));
    cairo_stroke(cr);
    for (int arm = 0; arm < 3; ++arm) {
        for (double t = 0; t < 1; t += 0.05) {
            // Three arms start a third of a turn apart; each winds up to 3.6 radians while its
            // radius grows from 2 towards 12. Stroking empties the path, so the first
            // cairo_line_to of the next arm starts afresh instead of joining the last one.
            double a = arm * 2 * M_PI / 3 + t * 3.6, r = 2 + t * 10;
            cairo_line_to(cr, 16 + std::cos(a) * r, 16 + std::sin(a) * r);
        }
        cairo_set_line_width(cr, 1.6);
        draw::color(cr, rim.withAlpha(0.8));
        cairo_stroke(cr);
    }
    paintGlyph(cr, "chevron", 16, 16, 13, Color{1, 1, 1, 0.95}, oppositeSide(artSide));
    return canvas;
}

// An elbow joining two sides of the tile.
std::shared_ptr<Canvas> pipePicture(const RecipeEntry& colours, Side a, Side b) {
    Color body = colours.color("body"), dark = colours.color("dark"), rim = colours.color("rim");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    // The corner shared by the two open sides is the elbow's centre.
    double cx = (a == Side::Right || b == Side::Right) ? 32 : 0;
    // Left and Up need no test, as 0 is their edge: Down with Right gives (32, 32), Up with Left
    // (0, 0). The pair must be one of Up or Down with one of Left or Right; two facing sides share
    // no corner.
    double cy = (a == Side::Down || b == Side::Down) ? 32 : 0;
    // A tube 16 px thick whose middle line bends round that corner; the shine runs along its outside.
    for (auto [radius, width, colour] : {std::tuple{16.0, 17.0, dark}, std::tuple{16.0, 13.0, body},
                                         std::tuple{19.5, 2.5, body.lighter(0.4)}}) {
        cairo_new_path(cr);
        // A full circle will do, because only the quarter inside the canvas shows, and radius 16
        // crosses both open edges at their middles. The dark ring spans radii 7.5 to 24.5 and the
        // body 9.5 to 22.5, which leaves a 2 px outline on either side.
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        draw::color(cr, colour);
        cairo_stroke(cr);
    }
    for (Side open : {a, b}) { // rims where the pipe meets the tile's edges, at their middles
        bool horizontal = open == Side::Up || open == Side::Down;
        double ex = 16 + sideDx(open) * 14, ey = 16 + sideDy(open) * 14;
        // Thin along the pipe and 21 px across it, so the rim stands out from the 17 px tube.
        // Centred 14 px from the tile's middle, it runs 1 px over the edge and is cut off there.
        double rx = horizontal ? 10.5 : 3, ry = horizontal ? 3 : 10.5;
        draw::roundedRect(cr, ex - rx, ey - ry, 2 * rx, 2 * ry, 2);
        draw::fillAndStroke(cr, rim, dark.darker(0.4), 1.2);
    }
    return canvas;
}

std::shared_ptr<Canvas> grabFieldPicture(const RecipeEntry& colours) {
    Color swirl = colours.color("swirl"), glow = colours.color("glow");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    draw::ellipse(cr, 16, 16, 14.5, 14.5);
    draw::color(cr, glow.withAlpha(0.45));
    cairo_fill_preserve(cr);
    draw::color(cr, glow.darker(0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double t = 0; t < 3 * 2 * M_PI; t += 0.2) {
        // Over three turns the radius falls from 12 to about 0.7. It would reach 0 at t 20, so
        // further turns would need a smaller factor than 0.6.
        double r = 12 - t * 0.6;
        cairo_line_to(cr, 16 + std::cos(t) * r, 16 + std::sin(t) * r);
    }
    cairo_set_line_width(cr, 2);
    draw::color(cr, swirl.withAlpha(0.9));
    cairo_stroke(cr);
    draw::twinkle(cr, 24, 8, 3, swirl);
    draw::twinkle(cr, 8, 24, 2.5, swirl);
    return canvas;
}

// A twig nest with a speckled egg, resting on `base`.
std::shared_ptr<Canvas> nestPicture(const RecipeEntry& colours, Side base) {
    Color twig = colours.color("twig"), dark = colours.color("dark"), egg = colours.color("egg"),
          spot = colours.color("spot");
    return upright(32, 32, base, [&](cairo_t* cr) {
        // The egg comes first and reaches down to y 24; the bowl, starting at y 19, then covers
        // its lower part, so it appears to sit in the nest.
        draw::ellipse(cr, 16, 15, 7, 9);
        draw::fillAndStroke(cr, egg, dark, 1.3);
        for (auto [x, y] : {std::pair{13.0, 12.0}, std::pair{18.0, 15.0}, std::pair{14.0, 18.0}}) {
            draw::ellipse(cr, x, y, 1.5, 1.3);
            draw::color(cr, spot);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 3, 19);
        cairo_curve_to(cr, 4, 31, 28, 31, 29, 19);
        cairo_close_path(cr);
        draw::fillAndStroke(cr, twig, dark, 1.4);
        for (int i = 0; i < 5; ++i) { // woven twigs
            // Upper ends are 5 px apart and lower ends 4, so each strand leans a little less than
            // the one before; the i % 2 terms shift every second one.
            cairo_move_to(cr, 4 + i * 5, 21 + (i % 2));
            cairo_line_to(cr, 10 + i * 4, 28 - (i % 2) * 2);
        }
        cairo_set_line_width(cr, 1);
        draw::color(cr, dark);
        cairo_stroke(cr);
        draw::twinkle(cr, 24, 7, 3, {1, 1, 0.8, 1});
    });
}

// Solid: a slab with an arrow to the gravity side that makes it solid; open: a dashed ghost.
std::shared_ptr<Canvas> gravityBlockPicture(const RecipeEntry& colours, Side dir, bool solid, bool invis) {
    Color fill = colours.color("fill"), dark = colours.color("dark");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    draw::roundedRect(cr, 1.5, 1.5, 29, 29, 5);
    if (solid) {
        draw::fillAndStroke(cr, fill, dark.darker(0.4), 1.6);
        draw::roundedRect(cr, 4, 4, 24, 24, 3);
        draw::color(cr, fill.lighter(0.25));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else {
        draw::fillAndDash(cr, fill.withAlpha(0.18), dark.withAlpha(0.9), 1.6, 3, 3);
    }
    Color ink = solid ? dark : dark.withAlpha(0.6);
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_rotate(cr, turnsFromUp(dir) * M_PI / 2);
    draw::arrowUp(cr, 0, 0, 16);
    draw::color(cr, ink);
    cairo_fill(cr);
    if (invis) { // a bar across: open when gravity points this way
        // Still in the arrow's turned space, so the bar lies 3 px behind the centre and square to
        // the arrow for every `dir`.
        cairo_move_to(cr, -8, 3);
        cairo_line_to(cr, 8, 3);
        cairo_set_line_width(cr, 2.5);
        draw::color(cr, solid ? Color{1, 1, 1, 0.9} : ink);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return canvas;
}

// Hangs from its anchor tile towards gravity: drawn with the anchor on top, the weight below.
std::shared_ptr<Canvas> swingerPicture(const RecipeEntry& colours, Side down) {
    Color chain = colours.color("chain"), weight = colours.color("weight"), spike = colours.color("spike");
    return upright(32, 96, down, [&](cairo_t* cr) {
        // Ten links from y 14 to 68, each 7 px tall at steps of 6, so they overlap and read as one
        // chain. Anchor and ball are drawn later and cover its two ends.
        for (double y = 14; y < 70; y += 6) {
            draw::ellipse(cr, 16, y, 2.5, 3.5);
            draw::strokeOverHalo(cr, chain.darker(0.5), 2.6, chain, 1.4);
        }
        draw::roundedRect(cr, 6, 3, 20, 12, 4); // the anchor
        draw::fillAndStroke(cr, weight.lighter(0.2), weight.darker(0.6), 1.5);
        draw::ellipse(cr, 16, 9, 3, 3);
        draw::fillAndStroke(cr, chain, weight.darker(0.6), 1);
        // The ball covers the star's middle and leaves only the points as spikes. Centred at y 80
        // with a reach of 15, they end at 95, inside the height of 96.
        draw::star(cr, 16, 80, 15, 10, 8); // the spiked ball
        draw::fillAndStroke(cr, spike, weight.darker(0.6), 1.2);
        draw::ellipse(cr, 16, 80, 10, 10);
        draw::fillAndStroke(cr, weight, weight.darker(0.6), 1.5);
        draw::ellipse(cr, 12.5, 76.5, 3, 2.2);
        draw::color(cr, {1, 1, 1, 0.45});
        cairo_fill(cr);
    });
}

// A five-tile bar with a hub, drawn lying level on the screen, then turned into level terms.
std::shared_ptr<Canvas> rotatorPicture(const RecipeEntry& colours, bool horizontalOnScreen, Side gravity) {
    Color bar = colours.color("bar"), dark = colours.color("dark"), hub = colours.color("hub");
    Canvas screen(horizontalOnScreen ? 160 : 32, horizontalOnScreen ? 32 : 160);
    cairo_t* cr = screen.cr();
    if (!horizontalOnScreen) {
        // These two calls let everything below assume a lying 160 x 32 bar: a point (x, y) lands
        // at (32 - y, x), so the hub at (80, 16) comes to (16, 80). The light upper edge at y 6
        // ends up on the right, at x 26.
        cairo_translate(cr, 32, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    draw::roundedRect(cr, 2, 6, 156, 20, 8);
    draw::fillVertical(cr, bar.lighter(0.3), bar.darker(0.15), 6, 26);
    draw::color(cr, dark);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    for (double x = 16; x < 160; x += 32) {
        // Bolts sit in the tile middles at 16, 48, 112 and 144; the one at 80 is left out because
        // the hub goes there.
        if (std::abs(x - 80) < 1) continue;
        draw::ellipse(cr, x, 16, 2.5, 2.5);
        draw::color(cr, dark);
        cairo_fill(cr);
    }
    draw::ellipse(cr, 80, 16, 12, 12);
    draw::fillAndStroke(cr, hub, dark, 1.6);
    draw::star(cr, 80, 16, 6, 3, 6);
    draw::color(cr, dark);
    cairo_fill(cr);
    return screen.turned(int(gravity));
}

std::shared_ptr<Canvas> chandelierPicture(const RecipeEntry& colours) {
    Color metal = colours.color("metal"), dark = colours.color("dark"), flame = colours.color("flame");
    auto canvas = std::make_shared<Canvas>(32, 48);
    cairo_t* cr = canvas->cr();
    cairo_move_to(cr, 16, 0);
    cairo_line_to(cr, 16, 20);
    draw::color(cr, dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 2, 30);
    cairo_curve_to(cr, 6, 44, 26, 44, 30, 30);
    cairo_line_to(cr, 26, 30);
    cairo_curve_to(cr, 22, 38, 10, 38, 6, 30);
    cairo_close_path(cr);
    draw::fillAndStroke(cr, metal, dark, 1.4);
    draw::ellipse(cr, 16, 22, 5, 4);
    draw::fillAndStroke(cr, metal, dark, 1.2);
    for (double x : {4.0, 16.0, 28.0}) {
        // The bowl's upper edge is at y 30 at its ends and sags to 36 in the middle, so each
        // candle stands on it. Comparing with 16 is exact, since x comes straight from the list.
        double base = x == 16 ? 36 : 30;
        draw::roundedRect(cr, x - 2, base - 8, 4, 8, 1);
        draw::fillAndStroke(cr, Color{1, 0.97, 0.9, 1}, dark, 1);
        draw::ellipse(cr, x, base - 11, 2, 3);
        draw::fillAndStroke(cr, flame, Color{1, 0.55, 0.1, 1}, 1);
    }
    // Hangs just below the bowl, whose lower edge is at y 40.5 in the middle.
    draw::ellipse(cr, 16, 44, 3, 3);
    draw::fillAndStroke(cr, Color{0.6, 0.9, 1, 1}, dark, 1);
    return canvas;
}

std::shared_ptr<Canvas> cagePicture(const RecipeEntry& colours, const CharacterLook& vaviz) {
    Color bars = colours.color("bars"), floor = colours.color("floor");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    Pose sad;
    sad.scale = 0.78;
    sad.dy = -3;
    sad.lookY = -0.6;
    sad.mouth = Mouth::Small;
    sad.arms = Arms::Up;
    paintCharacter(cr, vaviz, sad);
    // Drawn over the character, which puts it behind bars; the roof and floor plates then hide the
    // bar ends at y 4 and 28.
    for (double x = 4; x <= 28; x += 6) {
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x, 28);
    }
    draw::strokeOverHalo(cr, bars.darker(0.5), 2.6, bars, 1.4);
    draw::roundedRect(cr, 1, 1, 30, 5, 2);
    draw::fillAndStroke(cr, bars, bars.darker(0.6), 1.2);
    draw::roundedRect(cr, 1, 27, 30, 4, 1.5);
    draw::fillAndStroke(cr, floor, floor.darker(0.6), 1.2);
    return canvas;
}

std::shared_ptr<Canvas> kingPicture(const RecipeEntry& colours, const Pose& pose) {
    // This look is put together in code instead of coming from the characters book; the palette
    // entry supplies only part of its colours.
    CharacterLook king;
    king.shape = "box";
    king.width = 26;
    king.height = 22;
    king.eyes = "big";
    king.mouth = "smile";
    king.body = colours.color("body");
    king.shade = colours.color("shade");
    king.belly = king.body.lighter(0.4);
    king.outline = colours.color("outline");
    king.cheek = Color::parse("#ff8ad0");
    king.eyeWhite = Color{1, 1, 1, 1};
    king.pupil = Color{0.1, 0, 0.15, 1};
    king.feet = king.shade;
    Color crown = colours.color("crown");
    auto canvas = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = canvas->cr();
    Pose p = pose;
    // Added and multiplied, not assigned, so that a pose's own offset and squash still count.
    p.dy += 1;
    p.sy *= 0.92;
    paintCharacter(cr, king, p);
    // The top of the squashed body, so that the crown follows it. With p.dy at 1, a p.sy of 0.92
    // gives 11.56, and the dead pose's 0.85 * 0.92 = 0.782 gives about 14.6, which lowers the
    // crown by 3 px.
    double top = 32 - 1.2 - king.height * p.sy + p.dy;
    cairo_move_to(cr, 9, top + 3);
    cairo_line_to(cr, 9, top - 4);
    cairo_line_to(cr, 12.5, top);
    cairo_line_to(cr, 16, top - 6);
    cairo_line_to(cr, 19.5, top);
    cairo_line_to(cr, 23, top - 4);
    cairo_line_to(cr, 23, top + 3);
    cairo_close_path(cr);
    draw::fillAndStroke(cr, crown, king.outline, 1.2);
    draw::ellipse(cr, 16, top - 0.5, 1.5, 1.5);
    draw::color(cr, Color::parse("#ff3b5c"));
    cairo_fill(cr);
    return canvas;
}

} // namespace

FrameList propPictures(const RecipeBook& palette, const RecipeBook& characters) {
    FrameList frames;
    for (const Direction& d : DIRECTIONS) {
        for (bool alt : {false, true}) {
            const RecipeEntry& colours = palette.entry(alt ? "switchAlt" : "switch");
            std::string suffix = alt ? "_alt" : "";
            frames.push_back(
                {std::string("Switch") + d.word + "_on" + suffix, switchPicture(colours, d.side, true)});
            frames.push_back(
                {std::string("Switch") + d.word + "_off" + suffix, switchPicture(colours, d.side, false)});
        }
        // "_down" is the pressed button and "_up" the released one; the word before it is the side
        // the button points to.
        frames.push_back(
            {std::string("Button") + d.word + "_down", buttonPicture(palette.entry("button"), d.side, true)});
        frames.push_back(
            {std::string("Button") + d.word + "_up", buttonPicture(palette.entry("button"), d.side, false)});
        frames.push_back({std::string("Portal") + d.word, portalPicture(palette.entry("portal"), d.side)});
        // Here the direction is the one gravity pulls in, so the ball ends up on that side and the
        // anchor opposite.
        frames.push_back({std::string("Swinger") + d.word, swingerPicture(palette.entry("swinger"), d.side)});
    }
    // Which two sides each elbow opens on, from the way it turns a sliding character.
    const std::array<std::tuple<const char*, Side, Side>, 4> pipes{{{"PipeUpLeft", Side::Down, Side::Right},
                                                                    {"PipeUpRight", Side::Down, Side::Left},
                                                                    {"PipeDownLeft", Side::Up, Side::Right},
                                                                    {"PipeDownRight", Side::Up, Side::Left}}};
    // Each elbow opens on the two sides opposite to its name: PipeUpLeft on Down and Right,
    // PipeDownRight on Up and Left.
    for (const auto& [name, a, b] : pipes)
        frames.push_back({name, pipePicture(palette.entry("pipe"), a, b)});
    frames.push_back({"GrabField", grabFieldPicture(palette.entry("grab"))});
    frames.push_back({"NestDown", nestPicture(palette.entry("nest"), Side::Down)});
    frames.push_back({"NestLeft", nestPicture(palette.entry("nest"), Side::Left)});
    frames.push_back({"NestRight", nestPicture(palette.entry("nest"), Side::Right)});

    const std::array<Gravity, 4> gravities{
        {{"W", Side::Up}, {"A", Side::Left}, {"S", Side::Down}, {"D", Side::Right}}};
    for (bool invis : {false, true}) {
        for (const Direction& d : DIRECTIONS) {
            for (const Gravity& g : gravities) {
                // The inequality flips the rule for the second kind. VisOnUp is solid for "w"
                // only; InvisOnUp is open for "w" and solid for "a", "s" and "d".
                bool solid = (g.side == d.side) != invis;
                // Gives names such as "VisOnUp_w"; the rotators below take the suffix in upper
                // case, as in "RotatorHorzW".
                std::string name =
                    std::string(invis ? "InvisOn" : "VisOn") + d.word + "_" + char(std::tolower(g.suffix[0]));
                frames.push_back({name, gravityBlockPicture(palette.entry(invis ? "invisOn" : "visOn"),
                                                            d.side, solid, invis)});
            }
        }
    }
    for (const Gravity& g : gravities) {
        frames.push_back(
            {std::string("RotatorHorz") + g.suffix, rotatorPicture(palette.entry("rotator"), true, g.side)});
        frames.push_back({std::string("RotatorVert") + g.suffix,
                          rotatorPicture(palette.entry("rotatorVert"), false, g.side)});
    }
    frames.push_back({"blocks/chandelier", chandelierPicture(palette.entry("chandelier"))});
    frames.push_back(
        {"marshcage", cagePicture(palette.entry("cage"), CharacterLook::from(characters.entry("vaviz")))});

    // `straight` keeps the defaults, and the others change only the fields set below. kingPicture
    // adjusts a copy, so its own offset and squash do not build up in these poses.
    Pose straight, up, dead, falling;
    up.lookY = -1;
    dead.eyes = Eyes::Dizzy;
    dead.mouth = Mouth::Flat;
    dead.sy = 0.85;
    falling.eyes = Eyes::Wide;
    falling.mouth = Mouth::Open;
    falling.arms = Arms::Up;
    const RecipeEntry& king = palette.entry("king");
    frames.push_back({"enemies/enemy_king_lookStraight", kingPicture(king, straight)});
    frames.push_back({"enemies/enemy_king_lookUp", kingPicture(king, up)});
    frames.push_back({"enemies/enemy_king_dead", kingPicture(king, dead)});
    frames.push_back({"enemies/enemy_king_falling", kingPicture(king, falling)});
    return frames;
}

} // namespace spriteart

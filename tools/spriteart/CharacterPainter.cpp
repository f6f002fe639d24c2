/*
 * Paints one character from a look, which fixes its colours and parts, and a pose, which says how
 * it is held in one frame. paintCharacter works out the squashed body size and its centre, moves
 * the origin there, and has the part painters draw back to front, each placing its part by
 * fractions of that size. All of this goes into a temporary group, so that the figure fades as a
 * whole. Streaks, sparkles, smoke and sleep letters are then painted straight into the frame,
 * untouched by the figure's rotation and alpha.
 */
#include "CharacterPainter.h"

#include <cmath>

namespace spriteart {
namespace {

constexpr double LINE = 1.4; // outline width of a 32 px character

// Part positions are mostly fractions of these, so they follow a squash; hands and feet have fixed
// radii and keep their size.
struct Body {
    double w, h; // drawn size after squash and scale
};

// The body outline centred on the origin. Fur breaks the outline into soft tufts.
void bodyPath(cairo_t* cr, const CharacterLook& look, const Body& b) {
    // Fur takes precedence over the shape. The 45 points step by half a tuft, alternating between
    // a longer and a shorter radius: 1.07 and 0.98 of the body's at fur 1. The last point falls on
    // the first, so closing adds no visible edge.
    if (look.fur > 0) {
        const int tufts = 22;
        cairo_new_sub_path(cr);
        for (int i = 0; i <= tufts * 2; ++i) {
            double t = i * M_PI / tufts;
            double bump = i % 2 == 0 ? 1 + 0.07 * look.fur : 1 - 0.02 * look.fur;
            cairo_line_to(cr, std::cos(t) * b.w / 2 * bump, std::sin(t) * b.h / 2 * bump);
        }
        cairo_close_path(cr);
    } else if (look.shape == "tall") {
        // roundedRect limits the radius to half the shorter side, so a strongly flattened body
        // still gets a valid outline.
        draw::roundedRect(cr, -b.w / 2, -b.h / 2, b.w, b.h, b.w * 0.48);
    } else if (look.shape == "box") {
        draw::roundedRect(cr, -b.w / 2, -b.h / 2, b.w, b.h, std::min(b.w, b.h) * 0.22);
    } else {
        draw::ellipse(cr, 0, 0, b.w / 2, b.h / 2);
    }
}

// Applied to the colours taken from the look, so a flash whitens the parts together. Fixed
// colours, such as the inside of the mouth, do not pass through it.
Color tinted(const Color& c, const Pose& pose) {
    return pose.whiten > 0 ? c.lighter(pose.whiten) : c;
}

// Runs before the body is painted, which then covers the bases of the ears. Both ears come from
// one formula mirrored by `side`, and an ear name other than the two below draws none.
void paintEars(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    Color line = tinted(look.outline, pose), body = tinted(look.body, pose), tip = tinted(look.earTip, pose);
    double fold = pose.contact == Side::Up && !pose.airborne ? 0.45 : 1; // ears flatten under a ceiling
    for (int side : {-1, 1}) {
        if (look.ears == "pointy") {
            // The length is 8.5 px for a body 21 px high and scales with the height; folded under
            // a ceiling it is 8.5 * 0.45, about 3.8.
            double baseX = side * b.w * 0.26, baseY = -b.h * 0.38, len = 8.5 * fold * b.h / 21;
            double tipX = baseX + side * 4.5, tipY = baseY - len;
            cairo_move_to(cr, baseX - side * 3.2, baseY + 1);
            cairo_curve_to(cr, baseX - side * 2, baseY - len * 0.6, tipX - side * 1.5, tipY, tipX, tipY);
            cairo_curve_to(cr, tipX + side * 0.5, tipY + len * 0.4, baseX + side * 4, baseY - 1,
                           baseX + side * 3, baseY + 2);
            cairo_close_path(cr);
            draw::fillAndStroke(cr, body, line, LINE);
            draw::ellipse(cr, tipX - side * 0.6, tipY + 2.2, 1.6, 2.4);
            draw::color(cr, tip);
            cairo_fill(cr);
        } else if (look.ears == "bear") {
            double cx = side * b.w * 0.36, cy = -b.h * 0.40, r = b.w * 0.17;
            draw::ellipse(cr, cx, cy, r, r);
            draw::fillAndStroke(cr, body, line, LINE);
            draw::ellipse(cr, cx, cy + 0.5, r * 0.55, r * 0.55);
            draw::color(cr, tip);
            cairo_fill(cr);
        }
    }
}

void paintTop(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    if (pose.contact == Side::Up && !pose.airborne) return; // pressed flat against the ceiling
    Color line = tinted(look.outline, pose), top = tinted(look.topColor, pose);
    // The top of the body; smaller values go up from there. The shapes start a little below it,
    // and the body painted afterwards hides those ends.
    double y = -b.h / 2;
    if (look.top == "tuft") {
        for (int i = -1; i <= 1; ++i) {
            // The middle lock is the longest and stands straight, while the outer two lean 2.2 px
            // outwards.
            double x = i * 2.6, lean = i * 2.2, len = i == 0 ? 5.5 : 4.2;
            cairo_move_to(cr, x - 1.6, y + 1.5);
            cairo_curve_to(cr, x - 1.2, y - len * 0.5, x + lean - 0.5, y - len, x + lean, y - len);
            cairo_curve_to(cr, x + lean * 0.3 + 0.8, y - len * 0.4, x + 1.6, y, x + 1.6, y + 1.5);
            cairo_close_path(cr);
            draw::fillAndStroke(cr, top, line, 1.1);
        }
    } else if (look.top == "antenna") {
        cairo_move_to(cr, 0, y + 1);
        cairo_curve_to(cr, 0.5, y - 2, 2, y - 4, 2.5, y - 5.5);
        draw::color(cr, line);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        // The ball reaches down to y - 4.3 and so covers the end of the stalk at y - 5.5.
        draw::ellipse(cr, 2.5, y - 6.5, 2.2, 2.2);
        draw::fillAndStroke(cr, top, line, 1.1);
    } else if (look.top == "spikes") {
        for (int i = -1; i <= 1; ++i) {
            double x = i * b.w * 0.22, len = i == 0 ? 6 : 4.5;
            // The outer spikes start 1 px lower, because the crown curves down to the sides.
            cairo_move_to(cr, x - 3, y + 2.5 + std::abs(i));
            cairo_line_to(cr, x + i * 1.5, y - len + std::abs(i) * 1.5);
            cairo_line_to(cr, x + 3, y + 2.5 + std::abs(i));
            cairo_close_path(cr);
            draw::fillAndStroke(cr, top, line, 1.1);
        }
    } else if (look.top == "bolt") {
        cairo_rectangle(cr, -1, y - 3, 2, 4);
        draw::fillAndStroke(cr, tinted(look.shade, pose), line, 1);
        // The inner radius is close to cos 30 degrees, about 0.866, which puts the inner points on
        // the straight edges between the outer ones. The twelve-point star therefore looks like a
        // hexagon.
        draw::star(cr, 0, y - 4, 3, 3 * 0.87, 6); // a hex nut
        draw::fillAndStroke(cr, top, line, 1);
    }
}

// The feet are centred 1 px above the body's lower edge and painted before it, so only their lower
// parts show.
void paintFeet(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    Color feet = tinted(look.feet, pose), line = tinted(look.outline, pose);
    double spread = b.w * 0.24, y = b.h / 2 - 1;
    // Tucked feet overlap: for a body 20 px wide their centres move from 9.6 to about 5.8 px
    // apart, and each foot is 7.2 px wide.
    if (pose.arms == Arms::Tucked) spread *= 0.6;
    for (int side : {-1, 1}) {
        draw::ellipse(cr, side * spread, y, 3.6, 2.3);
        draw::fillAndStroke(cr, feet, line, 1.1);
    }
}

// Painted after the body, so the hands lie on top of its outline. Tucked arms are hidden, hence
// the early return; their case in the switch only completes the list.
void paintArms(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    if (pose.arms == Arms::Tucked) return;
    Color fill = tinted(look.body, pose), line = tinted(look.outline, pose);
    auto nub = [&](double x, double y) {
        draw::ellipse(cr, x, y, 2.6, 2.3);
        draw::fillAndStroke(cr, fill, line, 1.1);
    };
    double side = b.w / 2;
    switch (pose.arms) {
    case Arms::Rest:
        nub(-side + 0.5, b.h * 0.14);
        nub(side - 0.5, b.h * 0.14);
        break;
    case Arms::Up:
        nub(-side * 0.75, -b.h / 2 - 0.5);
        nub(side * 0.75, -b.h / 2 - 0.5);
        break;
    case Arms::Out:
        nub(-side - 1.5, -1);
        nub(side + 1.5, -1);
        break;
    case Arms::Wave:
        nub(-side + 0.5, b.h * 0.14);
        // Only one hand is raised; the other keeps the resting position.
        nub(side + 0.5, -b.h * 0.35);
        break;
    case Arms::Cling:
        nub(-side * 0.55, -b.h / 2 + 0.5);
        nub(side * 0.55, -b.h / 2 + 0.5);
        break;
    case Arms::Wall: {
        // Both hands go to the touched side, one above the other. Any contact other than Left
        // counts as the right wall.
        double x = pose.contact == Side::Left ? -side : side;
        nub(x, -b.h * 0.18);
        nub(x, b.h * 0.22);
        break;
    }
    case Arms::Tucked:
        break;
    }
}

// Two arcs (^ ^), two chevrons (> <), spirals or half lids, by the eye state.
void paintEyeShape(cairo_t* cr, Eyes eyes, double x, double y, double rx, double ry, int side,
                   const Color& ink) {
    draw::color(cr, ink);
    cairo_set_line_width(cr, 1.5);
    switch (eyes) {
    case Eyes::Happy:
        cairo_move_to(cr, x - rx, y + ry * 0.3);
        cairo_curve_to(cr, x - rx * 0.5, y - ry * 0.7, x + rx * 0.5, y - ry * 0.7, x + rx, y + ry * 0.3);
        cairo_stroke(cr);
        break;
    case Eyes::Squint:
        cairo_move_to(cr, x - side * rx, y - ry * 0.6);
        cairo_line_to(cr, x + side * rx * 0.6, y);
        cairo_line_to(cr, x - side * rx, y + ry * 0.6);
        cairo_stroke(cr);
        break;
    case Eyes::Shut:
        cairo_move_to(cr, x - rx, y);
        cairo_line_to(cr, x + rx, y);
        cairo_stroke(cr);
        break;
    case Eyes::Dizzy:
        cairo_set_line_width(cr, 1.1);
        // Two full turns, with the radius growing from 0 to the smaller eye radius. The first
        // cairo_line_to acts as a move because the path is empty here. Multiplying by `side` makes
        // the two spirals wind in opposite directions.
        for (double t = 0; t < 4 * M_PI; t += 0.3) {
            double r = std::min(rx, ry) * t / (4 * M_PI);
            cairo_line_to(cr, x + side * r * std::cos(t), y + r * std::sin(t));
        }
        cairo_stroke(cr);
        break;
    // Open, Wide and Sleepy draw nothing here; paintEyes handles them itself.
    default:
        break;
    }
}

void paintEyes(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    Color ink = tinted(look.pupil, pose), line = tinted(look.outline, pose);
    double y = -b.h * 0.1, spacing = b.w * (look.shape == "tall" ? 0.24 : 0.21);
    double rx = b.w * (look.eyes == "oval" ? 0.15 : 0.16) * look.eyeScale,
           ry = b.h * (look.eyes == "oval" ? 0.23 : 0.2) * look.eyeScale;
    // These three states show a pupil or a light that can follow lookX and lookY; the others are
    // plain line shapes and ignore the gaze.
    bool open = pose.eyes == Eyes::Open || pose.eyes == Eyes::Wide || pose.eyes == Eyes::Sleepy;

    if (look.eyes == "visor") {
        double vw = b.w * 0.74, vh = b.h * 0.28;
        draw::roundedRect(cr, -vw / 2, y - vh / 2, vw, vh, vh / 2);
        draw::fillAndStroke(cr, Color{0.08, 0.1, 0.16, 1}, line, LINE);
        Color glow = tinted(look.visor, pose);
        if (open) {
            for (int side : {-1, 1}) {
                // The gaze shifts the lights by at most 2 px sideways and 1.2 px up or down for a
                // look of 1, as there is no eye white to keep them in.
                double ex = side * spacing + pose.lookX * 2, ey = y + pose.lookY * 1.2;
                double er = pose.eyes == Eyes::Wide ? 2.6 : 2.1;
                draw::ellipse(cr, ex, ey, er, pose.eyes == Eyes::Sleepy ? er * 0.4 : er);
                draw::color(cr, glow);
                cairo_fill(cr);
            }
        } else {
            for (int side : {-1, 1})
                paintEyeShape(cr, pose.eyes, side * spacing, y, 2.6, vh * 0.42, side, glow);
        }
        // A visor replaces the eyes completely, so the eye whites and brows below are skipped.
        return;
    }

    for (int side : {-1, 1}) {
        double ex = side * spacing;
        if (!open) {
            paintEyeShape(cr, pose.eyes, ex, y, rx, ry, side, ink);
            continue;
        }
        double wrx = pose.eyes == Eyes::Wide ? rx * 1.15 : rx, wry = pose.eyes == Eyes::Wide ? ry * 1.15 : ry;
        draw::ellipse(cr, ex, y, wrx, wry);
        draw::fillAndStroke(cr, tinted(look.eyeWhite, pose), line, 1.1);
        // Shock enlarges the white by 15 % but makes the pupil a smaller share of it, 0.45 instead
        // of 0.62.
        double pr = (pose.eyes == Eyes::Wide ? 0.45 : 0.62) * std::min(wrx, wry);
        // The pupil moves within the room left beside it, so it stays in the white sideways. With
        // wrx 3 and wry 4, pr is 1.86; a lookX of 0.95 shifts it by about 0.87, and its edge ends
        // at 2.73 of 3.
        double px = ex + pose.lookX * (wrx - pr) * 0.8, py = y + pose.lookY * (wry - pr) * 0.8 + 0.4;
        draw::ellipse(cr, px, py, pr, pr * 1.1);
        draw::color(cr, ink);
        cairo_fill(cr);
        draw::ellipse(cr, px - pr * 0.35, py - pr * 0.45, pr * 0.38, pr * 0.38);
        draw::color(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
        if (pose.eyes == Eyes::Sleepy) { // a heavy lid over the top half
            cairo_save(cr);
            // The clip is 0.6 px larger than the eye so that the lid also covers the outer half of
            // its 1.1 px outline.
            draw::ellipse(cr, ex, y, wrx + 0.6, wry + 0.6);
            cairo_clip(cr);
            // The rectangle ends at y + 0.2, exactly where the lid line is drawn below.
            cairo_rectangle(cr, ex - wrx - 1, y - wry - 1, 2 * wrx + 2, wry + 1.2);
            draw::color(cr, tinted(look.body, pose));
            cairo_fill(cr);
            // Lifts the clip; otherwise it would cut off the lid line and everything painted
            // later.
            cairo_restore(cr);
            cairo_move_to(cr, ex - wrx, y + 0.2);
            cairo_line_to(cr, ex + wrx, y + 0.2);
            draw::color(cr, line);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
    }
    if (look.eyes == "angry") { // slanted brows make the enemies cross
        for (int side : {-1, 1}) {
            double ex = side * spacing;
            cairo_move_to(cr, ex - side * rx * 1.1, y - ry * 1.25);
            cairo_line_to(cr, ex + side * rx * 1.0, y - ry * 0.55);
            draw::color(cr, line);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

// A mouth set by the pose wins over the one of the look: each case except Usual returns, and only
// Usual goes on to look.mouth.
void paintMouth(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    Color line = tinted(look.outline, pose);
    if (look.ears == "bear") { // a big koala nose above the mouth
        draw::ellipse(cr, 0, b.h * 0.06, b.w * 0.09, b.h * 0.075);
        draw::color(cr, tinted(look.nose, pose));
        cairo_fill(cr);
    }
    double y = b.h * 0.16, w = b.w * 0.14;
    draw::color(cr, line);
    cairo_set_line_width(cr, 1.3);
    switch (pose.mouth) {
    case Mouth::Open:
    case Mouth::Yawn: {
        double rx = pose.mouth == Mouth::Yawn ? w * 0.9 : w * 0.8, ry = pose.mouth == Mouth::Yawn ? 3.4 : 2.4;
        draw::ellipse(cr, 0, y + 0.8, rx, ry);
        draw::fillAndStroke(cr, Color{0.35, 0.05, 0.1, 1}, line, 1);
        // The tongue reaches 0.45 + 0.4 = 0.85 of ry below the centre, so it stays inside the
        // lower lip.
        draw::ellipse(cr, 0, y + 0.8 + ry * 0.45, rx * 0.6, ry * 0.4);
        draw::color(cr, Color{1, 0.45, 0.5, 1});
        cairo_fill(cr);
        return;
    }
    case Mouth::Small:
        draw::ellipse(cr, 0, y + 0.6, 1.5, 1.7);
        draw::fillAndStroke(cr, Color{0.35, 0.05, 0.1, 1}, line, 1);
        return;
    case Mouth::Flat:
        cairo_move_to(cr, -w * 0.7, y + 0.5);
        cairo_line_to(cr, w * 0.7, y + 0.5);
        cairo_stroke(cr);
        return;
    case Mouth::Usual:
        break;
    }
    if (look.mouth == "grin") { // a wide grin full of square teeth
        double gw = b.w * 0.24;
        cairo_move_to(cr, -gw, y - 1);
        cairo_curve_to(cr, -gw * 0.5, y + 3.5, gw * 0.5, y + 3.5, gw, y - 1);
        cairo_close_path(cr);
        draw::fillAndStroke(cr, Color{1, 1, 0.95, 1}, line, 1.1);
        // Three gaps, at the middle and halfway to each corner; the 0.01 keeps the last one from
        // being lost to rounding. The step is a share of the body width, so that must be above
        // zero. The winning frames with scale 0 use Mouth::Open and return earlier.
        for (double x = -gw * 0.5; x <= gw * 0.5 + 0.01; x += gw * 0.5) {
            cairo_move_to(cr, x, y - 0.8);
            cairo_line_to(cr, x, y + 2);
        }
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    } else if (look.mouth == "fangs") {
        cairo_move_to(cr, -w, y);
        cairo_curve_to(cr, -w * 0.4, y + 2.2, w * 0.4, y + 2.2, w, y);
        cairo_stroke(cr);
        for (int side : {-1, 1}) {
            // The fangs start 1 px below the mouth's corners so that they hang from the curved
            // lip.
            cairo_move_to(cr, side * w * 0.55 - 1, y + 1);
            cairo_line_to(cr, side * w * 0.55, y + 3.6);
            cairo_line_to(cr, side * w * 0.55 + 1, y + 1.2);
            cairo_close_path(cr);
            draw::fillAndStroke(cr, Color{1, 1, 1, 1}, line, 0.7);
        }
    } else {
        cairo_move_to(cr, -w, y);
        cairo_curve_to(cr, -w * 0.4, y + 2.4, w * 0.4, y + 2.4, w, y);
        cairo_stroke(cr);
    }
}

// Builds the same outline three times: for the shading, as a clip for the markings, and for the
// line on top. All three must come from bodyPath with the same size, or the markings and the edge
// would not match.
void paintBody(cairo_t* cr, const CharacterLook& look, const Body& b, const Pose& pose) {
    Color line = tinted(look.outline, pose);
    bodyPath(cr, look, b);
    Color top = tinted(look.body, pose).lighter(0.12 + 0.25 * look.shine), bottom = tinted(look.shade, pose);
    // Above -0.1 of the height the gradient holds its first colour, so the upper part is evenly
    // lit and the shade begins near the eyes.
    draw::fillVertical(cr, top, bottom, -b.h * 0.1, b.h / 2);
    // fillVertical keeps the path, and without this the next outline would be added to the old
    // one.
    cairo_new_path(cr);

    cairo_save(cr);
    bodyPath(cr, look, b);
    cairo_clip(cr);
    // Light from the top left, a belly patch, shorts.
    draw::ellipse(cr, 0, b.h * 0.28, b.w * 0.3, b.h * 0.24);
    draw::color(cr, tinted(look.belly, pose).withAlpha(0.9));
    cairo_fill(cr);
    if (look.shorts) {
        double top = b.h * 0.2;
        // Deliberately wider and deeper than the body; the clip trims it to the outline. The local
        // `top` is a height here and hides the colour of the same name.
        cairo_rectangle(cr, -b.w, top, 2 * b.w, b.h);
        draw::color(cr, tinted(*look.shorts, pose));
        cairo_fill(cr);
        cairo_move_to(cr, 0, b.h / 2 - 3.5); // the gap between the legs
        cairo_line_to(cr, 0, b.h / 2 + 1);
        draw::color(cr, line);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        if (look.shortsStripe) {
            cairo_rectangle(cr, -b.w, top, 2 * b.w, 1.4);
            draw::color(cr, tinted(*look.shortsStripe, pose));
            cairo_fill(cr);
        }
    }
    draw::ellipse(cr, -b.w * 0.2, -b.h * 0.3, b.w * 0.22, b.h * 0.12);
    // The highlight's alpha runs from 0.28 for a dull look to 0.63 at shine 1.
    draw::color(cr, {1, 1, 1, 0.28 + 0.35 * look.shine});
    cairo_fill(cr);
    cairo_restore(cr);

    // Stroked after the clip is gone, since the outer half of the line lies outside the body.
    bodyPath(cr, look, b);
    draw::color(cr, line);
    cairo_set_line_width(cr, LINE);
    cairo_stroke(cr);

    for (int side : {-1, 1}) {
        draw::ellipse(cr, side * b.w * 0.34, b.h * 0.1, b.w * 0.09, b.h * 0.06);
        draw::color(cr, tinted(look.cheek, pose).withAlpha(0.75));
        cairo_fill(cr);
    }
}

// cx and cy are the body centre in frame coordinates. The caller's rotation is no longer active,
// so a spinning body does not turn its effects with it.
void paintEffects(cairo_t* cr, const Pose& pose, double cx, double cy) {
    if (pose.streak > 0) { // motion lines trailing on one side
        int dx = sideDx(pose.streakTowards), dy = sideDy(pose.streakTowards);
        for (int i = -1; i <= 1; ++i) {
            double off = i * 5, len = pose.streak * (i == 0 ? 1 : 0.7);
            // One of dx and dy is zero, so the three lines lie 5 px apart across the streak and
            // start 9 px from the centre. With streak 7 towards Down and the centre at 16, 16, the
            // middle line runs from y = 25 to 32, and the outer two stop at 29.9.
            double sx = cx + dx * 9 + (dy != 0 ? off : 0), sy = cy + dy * 9 + (dx != 0 ? off : 0);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + dx * len, sy + dy * len);
        }
        draw::strokeOverHalo(cr, {0.1, 0.1, 0.2, 0.35}, 2.4, {1, 1, 1, 0.95}, 1.3);
    }
    for (int i = 0; i < pose.sparkles; ++i) {
        // Spaces the sparkles evenly on a circle, starting from sparkleTurn in radians.
        double t = pose.sparkleTurn + i * 2 * M_PI / pose.sparkles;
        double x = cx + std::cos(t) * pose.sparkleRadius, y = cy + std::sin(t) * pose.sparkleRadius;
        // A slightly larger dark twinkle underneath gives each sparkle an edge against bright
        // backgrounds.
        draw::twinkle(cr, x, y, pose.sparkleSize + 0.8, {0.55, 0.35, 0, 0.6});
        draw::twinkle(cr, x, y, pose.sparkleSize, i % 2 ? Color{1, 0.93, 0.45, 1} : Color{1, 1, 1, 1});
    }
    if (pose.puff > 0) { // a ring of smoke puffs, thinning as it grows
        // Falls from 1 towards 0 as the ring grows, and the maximum keeps it from going negative
        // past 17. At puff 5 it is about 0.71, giving puffs of radius 4.6; at puff 16 it is about
        // 0.06, giving 2.7.
        double fade = std::max(0.0, 1 - pose.puff / 17);
        for (int i = 0; i < 7; ++i) {
            double t = i * 2 * M_PI / 7 + pose.puff * 0.05;
            double r = 2.5 + 3 * fade;
            draw::ellipse(cr, cx + std::cos(t) * pose.puff, cy + std::sin(t) * pose.puff, r, r);
            draw::fillAndStroke(cr, {1, 1, 1, 0.9 * fade + 0.1}, {0.35, 0.35, 0.45, 0.8 * fade + 0.1}, 1);
        }
    }
    if (pose.zzz > 0) {
        for (int i = 0; i < 2; ++i) {
            // Placed at fixed points of the frame, not relative to the body: a large letter at 24,
            // 7 and one of 0.65 its size at 19, 12.
            double s = pose.zzz * (i ? 0.65 : 1), x = 24 - i * 5, y = 7 + i * 5;
            cairo_move_to(cr, x - s / 2, y - s / 2);
            cairo_line_to(cr, x + s / 2, y - s / 2);
            cairo_line_to(cr, x - s / 2, y + s / 2);
            cairo_line_to(cr, x + s / 2, y + s / 2);
        }
        // Both letters are one path, so the halo lies under both lines.
        draw::strokeOverHalo(cr, {0.1, 0.1, 0.3, 0.6}, 2.6, {1, 1, 1, 1}, 1.3);
    }
}

} // namespace

void paintCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose, double w, double h) {
    // Pose factors multiply the size of the look, and the placement below uses the result, so a
    // squash changes the position of the centre too.
    Body b{look.width * pose.sx * pose.scale, look.height * pose.sy * pose.scale};
    const double margin = 1.2;
    // The centre for an airborne body, 1.5 px below the middle of the frame. A contact replaces
    // only the coordinate across its surface.
    double cx = w / 2, cy = h / 2 + 1.5;
    if (!pose.airborne) {
        switch (pose.contact) {
        case Side::Down:
            // Keeps the underside fixed whatever the height: with h = 32, a body of 20 is centred
            // at 20.8 and one of 17 at 22.3, and both end at 30.8.
            cy = h - margin - b.h / 2;
            break;
        case Side::Up:
            cy = margin + b.h / 2 + 1;
            break;
        case Side::Left:
            cx = margin + b.w / 2 + 1.5;
            break;
        case Side::Right:
            cx = w - margin - b.w / 2 - 1.5;
            break;
        }
    }
    cx += pose.dx;
    cy += pose.dy;

    // The parts overlap, so fading them one by one would let hidden edges show through. They are
    // painted opaque over each other in a group, which is then laid down once with the pose's
    // alpha.
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns about the body's centre, because the origin has already been moved there.
    cairo_rotate(cr, pose.angle);
    // The order is the layering: ears, top and feet go behind the body, and the face and hands in
    // front of it.
    paintEars(cr, look, b, pose);
    paintTop(cr, look, b, pose);
    paintFeet(cr, look, b, pose);
    paintBody(cr, look, b, pose);
    paintEyes(cr, look, b, pose);
    paintMouth(cr, look, b, pose);
    paintArms(cr, look, b, pose);
    if (look.shine >= 1) draw::twinkle(cr, b.w * 0.3, -b.h * 0.32, 2.8, {1, 1, 1, 0.95});
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, pose.alpha);

    // Comes after the group has been painted, so a pose with alpha 0 still shows its sparkles or
    // smoke; the start, winning and dying frames rely on that.
    paintEffects(cr, pose, cx, cy);
}

} // namespace spriteart

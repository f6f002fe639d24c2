/*
 * Draws a short animation of two characters in which everything follows from the frame number.
 * hugFrames looks up both looks once and calls hugFrame for frames 1 to 11; each call paints a
 * fresh canvas, so no frame depends on an earlier one. MEET and HEART split the run into an
 * approach, a hug, and a hug with a growing heart.
 */
#include "HugArt.h"

#include "CharacterPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace spriteart {

namespace {

constexpr int FRAMES = 11, SIZE = 64;
constexpr int MEET = 5;  // the first frame in which they hold each other
constexpr int HEART = 7; // the first frame with the heart

void paintHeart(cairo_t* cr, double cx, double cy, double size) {
    cairo_move_to(cr, cx, cy + size * 0.36);
    cairo_curve_to(cr, cx - size * 0.45, cy, cx - size * 0.38, cy - size * 0.42, cx, cy - size * 0.2);
    cairo_curve_to(cr, cx + size * 0.38, cy - size * 0.42, cx + size * 0.45, cy, cx, cy + size * 0.36);
    cairo_close_path(cr);
    draw::fillAndStroke(cr, Color::parse("#ff6b8a"), Color::parse("#7a1030"), 1.2);
}

std::shared_ptr<Canvas> hugFrame(int frame, const CharacterLook& left, const CharacterLook& right) {
    auto canvas = std::make_shared<Canvas>(SIZE, SIZE);
    cairo_t* cr = canvas->cr();
    // They close in over the first frames, then lean into each other and squeeze.
    const double approach = std::min(1.0, double(frame - 1) / (MEET - 1));
    const bool holding = frame >= MEET;
    // The sine is 0 when frame equals MEET, so the squeeze sets in without a jump.
    const double squeeze = holding ? 0.04 * std::sin((frame - MEET) * 1.3) : 0;
    // 6 px at frame 1, 3 px at frame 3 and 0 from frame 5 on: the left tile slides from x 0 to 6,
    // the right one from 32 to 26, where the two overlap by 12 px.
    const double gap = 6 * (1 - approach);
    const auto paintOne = [&](const CharacterLook& look, double x, double lean, double lookX) {
        Pose pose;
        pose.lookX = lookX;
        pose.eyes = holding ? Eyes::Happy : Eyes::Open;
        pose.mouth = holding ? Mouth::Open : Mouth::Usual;
        pose.arms = holding ? Arms::Up : Arms::Out;
        pose.angle = holding ? lean : 0;
        pose.sx = 1 + squeeze;
        pose.sy = 1 - squeeze;
        cairo_save(cr);
        cairo_translate(cr, x, 16);
        paintCharacter(cr, look, pose);
        cairo_restore(cr);
    };
    paintOne(left, 6 - gap, 0.18, 1);
    paintOne(right, 26 + gap, -0.18, -1);
    if (frame >= HEART) {
        // Runs from 0.2 at frame 7 to 1 at frame 11, lifting the heart's centre from y 12.8 to 8
        // while its size grows from 7.6 to 14.
        const double grow = double(frame - HEART + 1) / (FRAMES - HEART + 1);
        paintHeart(cr, 32, 14 - 6 * grow, 6 + 8 * grow);
    }
    return canvas;
}

} // namespace

FrameList hugFrames(const RecipeBook& characters) {
    const CharacterLook puffet = CharacterLook::from(characters.entry("puffet"));
    const CharacterLook vaviz = CharacterLook::from(characters.entry("vaviz"));
    FrameList frames;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "endAnim_endAnim_%02d", frame);
        frames.push_back({name, hugFrame(frame, puffet, vaviz)});
    }
    return frames;
}

} // namespace spriteart

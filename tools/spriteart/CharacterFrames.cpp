/*
 * Builds the full list of named 32 x 32 frames for one character by filling in poses and handing
 * them to the painter. Each add... function below covers one group of movements and passes its
 * poses to a shared FrameMaker, which draws them upright, turns them to the wanted gravity and
 * appends them. The poses are therefore written in screen terms, and a direction in the level has
 * to be converted by turning it back by the gravity first. The finished list is moved out once,
 * after the last group.
 */
#include "CharacterFrames.h"

#include "CharacterPainter.h"
#include "ExitArt.h"

#include <array>
#include <cmath>
#include <functional>

namespace spriteart {
namespace {

// A direction in the level, not on the upright drawing: the side the character rests on, flies to
// or wins at.
struct Facing {
    const char* word; // frame-name word: "up", "down", "left", "right"
    Side side;
};
constexpr std::array<Facing, 4> FACINGS{
    {{"up", Side::Up}, {"down", Side::Down}, {"left", Side::Left}, {"right", Side::Right}}};
struct Gravity {
    char letter;
    Side side; // where gravity pulls in the level; also the clockwise turns of a frame drawn for it
};
constexpr std::array<Gravity, 4> GRAVITIES{
    {{'W', Side::Up}, {'A', Side::Left}, {'S', Side::Down}, {'D', Side::Right}}};

bool vertical(Side s) {
    return s == Side::Up || s == Side::Down;
}

// Collects the frames in the order they are added. It keeps only a reference to the look, so the
// look must outlive the maker.
class FrameMaker {
public:
    FrameMaker(const std::string& spriteName, const CharacterLook& look)
        : prefix_(spriteName + "_"), look_(look) {}

    // Draws `paint` upright in screen terms, then turns it so screen-down lies along `gravity`.
    void add(const std::string& name, Side gravity, const std::function<void(cairo_t*)>& paint) {
        // Pixelating happens before the turn, on the upright picture, and covers all that `paint`
        // draws, the doorway of the winning frames included.
        Canvas upright(32, 32);
        if (look_.pixelate > 1)
            upright.drawPixelated(look_.pixelate, paint);
        else
            paint(upright.cr());
        // turned() makes a new canvas even for zero turns, so the frame does not depend on the
        // local `upright`.
        frames_.push_back({prefix_ + name, upright.turned(int(gravity))});
    }
    void add(const std::string& name, Side gravity, const Pose& pose) {
        add(name, gravity, [&](cairo_t* cr) { paintCharacter(cr, look_, pose); });
    }
    void add(const std::string& name, const Pose& pose) { add(name, Side::Down, pose); }

    const CharacterLook& look() const { return look_; }
    // Empties the maker, so it belongs after the last add.
    FrameList take() { return std::move(frames_); }

private:
    std::string prefix_;
    const CharacterLook& look_;
    FrameList frames_;
};

// Pressed against side `s` of the screen, at rest.
Pose standing(Side s) {
    // The values are in screen terms. Under a ceiling the body stretches a little and hangs by its
    // hands; at a wall it gets narrower. In both cases the eyes turn to the surface, at 0.7 of
    // their full range.
    Pose p;
    p.contact = s;
    switch (s) {
    case Side::Down:
        break;
    case Side::Up:
        p.arms = Arms::Cling;
        p.sy = 1.04;
        p.lookY = -0.7;
        break;
    case Side::Left:
    case Side::Right:
        p.arms = Arms::Wall;
        p.sx = 0.9;
        p.sy = 1.03;
        p.lookX = sideDx(s) * 0.7;
        break;
    }
    return p;
}

// Squashed along the axis of side `s` by `along` (below 1 flattens), widened across by `across`.
void squash(Pose& p, Side s, double along, double across) {
    (vertical(s) ? p.sy : p.sx) *= along;
    (vertical(s) ? p.sx : p.sy) *= across;
}

// Turning the level side back by the gravity gives the side to draw against, and the maker's turn
// undoes it. For "leftStandW", Left (1) minus Up (2) gives Right (3), so the pose leans on the
// right, and two quarter turns bring it to the left.
void addStanding(FrameMaker& m) {
    for (const Facing& f : FACINGS)
        for (const Gravity& g : GRAVITIES)
            m.add(std::string(f.word) + "Stand" + g.letter, g.side, standing(turnSide(f.side, -int(g.side))));
}

void addMoving(FrameMaker& m) {
    for (const Facing& f : FACINGS) {
        // The character still touches the side opposite to its flight: "up1" is drawn standing on
        // the floor, flattened to 0.82 of its height.
        Pose launch = standing(oppositeSide(f.side)); // pushing off the side it leaves
        squash(launch, f.side, 0.82, 1.12);
        launch.eyes = Eyes::Squint;
        // Replaces the arms that standing() chose for a ceiling or wall.
        launch.arms = Arms::Tucked;
        launch.streak = 3;
        launch.streakTowards = oppositeSide(f.side);
        m.add(std::string(f.word) + "1", launch);
        for (const Gravity& g : GRAVITIES) {
            // The same conversion as for standing. For "right2A", Right (3) minus Left (1) gives
            // Up (2): the body stretches upwards, looks up and trails its streak downwards, then
            // one clockwise turn points it right.
            Side onScreen = turnSide(f.side, -int(g.side));
            Pose fly;
            fly.airborne = true;
            // Here the factor along the flight is above 1, so the body is drawn out instead of
            // flattened.
            squash(fly, onScreen, 1.14, 0.88);
            fly.lookX = sideDx(onScreen);
            fly.lookY = sideDy(onScreen);
            fly.mouth = Mouth::Small;
            fly.arms = Arms::Tucked;
            fly.streak = 7;
            fly.streakTowards = oppositeSide(onScreen);
            m.add(std::string(f.word) + "2" + g.letter, g.side, fly);
        }
    }
}

// The impact flattens the body against the side it reaches, and the second frame overshoots the
// other way. squash() multiplies into what standing() set: at a wall the first frame has sx 0.9 *
// 0.72 = 0.648 and sy 1.03 * 1.2 = 1.236.
void addLanding(FrameMaker& m) {
    for (const Facing& f : FACINGS) {
        Pose hit = standing(f.side);
        squash(hit, f.side, 0.72, 1.2);
        hit.eyes = Eyes::Squint;
        hit.arms = Arms::Out;
        m.add(std::string(f.word) + "Hit1", hit);
        Pose rebound = standing(f.side);
        squash(rebound, f.side, 1.08, 0.94);
        m.add(std::string(f.word) + "Hit2", rebound);
    }
}

// Hop for joy, spin into the doorway, then the doorway shuts in a shower of sparkles.
void addWinning(FrameMaker& m) {
    // One frame of the sequence; dy is in pixels with negative values upwards, and angle is in
    // radians.
    struct Step {
        double dy, scale, angle, open, doorAlpha;
        int sparkles;
        double sparkleRadius;
        bool shown;
    };
    // The rows run in three phases: 1 to 3 hop at a steady size, 4 to 8 spin while shrinking from
    // 0.78 to 0.22, and 9 to 12 hide the character while the doorway closes and fades.
    const std::array<Step, 12> steps{{{0, 0.86, 0, 1, 1, 0, 0, true},
                                      {-3, 0.86, 0, 1, 1, 2, 12, true},
                                      {-5, 0.86, 0, 1, 1, 3, 13, true},
                                      {-3, 0.78, 0.3, 1, 1, 0, 0, true},
                                      {-2, 0.7, 0.9, 1, 1, 0, 0, true},
                                      {-1, 0.55, 1.8, 1, 1, 0, 0, true},
                                      {0, 0.4, 2.8, 1, 1, 2, 6, true},
                                      {0, 0.22, 3.8, 1, 1, 4, 7, true},
                                      {0, 0, 0, 1, 1, 6, 9, false},
                                      {0, 0, 0, 0.55, 0.95, 6, 11, false},
                                      {0, 0, 0, 0.1, 0.75, 6, 13, false},
                                      {0, 0, 0, 0, 0.35, 6, 15, false}}};
    for (const Facing& f : FACINGS) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            Pose p;
            p.eyes = Eyes::Happy;
            p.arms = Arms::Up;
            p.mouth = Mouth::Open;
            p.dy = s.dy;
            p.scale = s.scale;
            p.angle = s.angle;
            // Steps 1 to 3, at 0.86, stay placed from the floor. From step 4 on, the airborne flag
            // centres the body in the frame instead, so it does not sink to the floor as it gets
            // smaller.
            if (s.scale < 0.8) { // drawn towards the middle of the doorway as it shrinks
                p.airborne = true;
                p.dy += 2;
            }
            p.sparkles = s.sparkles;
            p.sparkleRadius = s.sparkleRadius;
            p.sparkleTurn = i * 0.5;
            // The lambda refers to the locals `s` and `p`, which is fine because add() runs it
            // before returning. Door and character share one drawing, so the turn to f.side moves
            // them together.
            m.add(std::string(f.word) + "Win" + std::to_string(i + 1), f.side, [&](cairo_t* cr) {
                paintExitDoor(cr, s.open, i / 12.0, s.doorAlpha);
                if (s.shown) {
                    paintCharacter(cr, m.look(), p);
                } else {
                    Pose glitter = p;
                    // The sparkles are painted by paintCharacter too, outside the character's
                    // alpha, so a hidden character is still painted, at alpha 0.
                    glitter.alpha = 0;
                    paintCharacter(cr, m.look(), glitter);
                }
            });
        }
    }
}

// Frames 1 and 2 show sparkles alone, 3 and 4 let the character grow in mid-air, 5 squashes it on
// the floor, and 6 and 7 settle into a wave. The ring of sparkles widens from 4 to 13 over the
// first four frames.
void addStart(FrameMaker& m) {
    for (int i = 1; i <= 8; ++i) {
        Pose p;
        switch (i) {
        case 1:
            p.alpha = 0, p.sparkles = 4, p.sparkleRadius = 4, p.sparkleSize = 2;
            break;
        case 2:
            p.alpha = 0, p.sparkles = 6, p.sparkleRadius = 8;
            break;
        case 3:
            p.scale = 0.35, p.airborne = true, p.sparkles = 6, p.sparkleRadius = 11;
            break;
        case 4:
            p.scale = 0.7, p.sy = 1.2, p.airborne = true, p.sparkles = 6, p.sparkleRadius = 13,
            p.sparkleSize = 2;
            break;
        case 5:
            p.sx = 1.15, p.sy = 0.85, p.eyes = Eyes::Squint;
            break;
        case 6:
            p.sx = 0.92, p.sy = 1.08, p.eyes = Eyes::Happy, p.arms = Arms::Up;
            break;
        case 7:
            p.sx = 1.03, p.sy = 0.97, p.eyes = Eyes::Happy, p.arms = Arms::Wave;
            break;
        default:
            break;
        }
        // Each frame turns the ring by a further 0.4 radians, so the sparkles circle as they
        // spread.
        p.sparkleTurn = i * 0.4;
        m.add("start" + std::to_string(i), p);
    }
}

// Shock, a dizzy spin (frame 2 doubles as the held "spinning" picture), a flash, then a puff.
void addDying(FrameMaker& m) {
    for (int i = 1; i <= 12; ++i) {
        Pose p;
        p.eyes = Eyes::Dizzy;
        p.mouth = Mouth::Small;
        p.arms = Arms::Out;
        // Frame 1 is still on the floor; from frame 2 the body spins about a centre that no longer
        // depends on its height.
        p.airborne = i >= 2;
        // Radians, one entry per frame. The spin stops at 6.0, just short of a full turn of about
        // 6.28, while the body whitens and fades.
        const double turns[] = {0, 0.25, 0.9, 1.8, 2.9, 4.0, 5.2, 6.0, 6.0, 6.0, 6.0, 6.0};
        p.angle = turns[i - 1];
        switch (i) {
        case 1:
            p.eyes = Eyes::Wide, p.mouth = Mouth::Open, p.arms = Arms::Up, p.sx = 0.92, p.sy = 1.1;
            break;
        case 2:
            p.sparkles = 3, p.sparkleRadius = 12, p.sparkleSize = 2.4;
            break;
        case 3:
            p.dy = -2, p.sparkles = 3, p.sparkleRadius = 12, p.sparkleTurn = 1;
            break;
        case 4:
            p.scale = 0.95;
            break;
        case 5:
            p.scale = 0.9, p.whiten = 0.2;
            break;
        case 6:
            p.scale = 0.85, p.whiten = 0.4;
            break;
        case 7:
            p.scale = 0.8, p.whiten = 0.6;
            break;
        case 8:
            p.scale = 0.95, p.sx = 1.1, p.sy = 1.1, p.whiten = 0.85;
            break;
        case 9:
            // From here the smoke ring takes over: it grows 5, 9, 13, 16 while the body fades out
            // at 0.8, 0.35 and then 0.
            p.whiten = 1, p.alpha = 0.8, p.puff = 5;
            break;
        case 10:
            p.whiten = 1, p.alpha = 0.35, p.scale = 0.8, p.puff = 9;
            break;
        case 11:
            p.alpha = 0, p.puff = 13;
            break;
        default:
            p.alpha = 0, p.puff = 16;
            break;
        }
        m.add("die" + std::to_string(i), p);
    }
}

void addIdles(FrameMaker& m) {
    for (int i = 1; i <= 8; ++i) { // idle a: looks around
        Pose p;
        const double lookX[] = {-0.8, -0.95, 0.95, 0, 0, 0, 0, 0},
                     lookY[] = {0, 0.2, 0.2, -0.95, 0, 0.6, 0, 0};
        p.lookX = lookX[i - 1];
        p.lookY = lookY[i - 1];
        // The shut eyes of frame 5 sit between the look up in frame 4 and the look down in frame
        // 6, so the change reads as a blink.
        if (i == 5) p.eyes = Eyes::Shut;
        if (i == 8) p.eyes = Eyes::Happy;
        m.add("idlea" + std::to_string(i), p);
    }
    for (int i = 1; i <= 8; ++i) { // idle b: a little hop
        Pose p;
        // Crouch, three frames in the air, descent, landing squash, rebound, rest. The height is
        // placed from the floor before dy is added, so in the squashed frames, where sy is 0.85,
        // the underside stays on the floor.
        const double dy[] = {0, -4, -7, -5, -1, 0, 0, 0}, sx[] = {1.1, 0.92, 1, 1, 0.97, 1.12, 0.97, 1},
                     sy[] = {0.85, 1.1, 1, 1, 1.05, 0.85, 1.04, 1};
        p.dy = dy[i - 1];
        p.sx = sx[i - 1];
        p.sy = sy[i - 1];
        if (i >= 2 && i <= 4) p.arms = Arms::Up, p.eyes = Eyes::Happy;
        if (i == 1 || i == 6) p.eyes = Eyes::Squint;
        m.add("idleb" + std::to_string(i), p);
    }
    for (int i = 1; i <= 8; ++i) { // idle c: a yawn, a nap, a start
        Pose p;
        switch (i) {
        case 1:
            p.eyes = Eyes::Sleepy;
            break;
        case 2:
            p.eyes = Eyes::Sleepy, p.mouth = Mouth::Yawn, p.arms = Arms::Up, p.sy = 1.06;
            break;
        case 3:
            p.eyes = Eyes::Shut, p.mouth = Mouth::Yawn, p.arms = Arms::Up, p.sy = 1.1;
            break;
        case 4:
            p.eyes = Eyes::Shut, p.sy = 0.97, p.zzz = 3;
            break;
        // Over frames 4 to 6 the letters grow from 3 to 5, while the height goes 0.97, 1, 0.97
        // like slow breathing.
        case 5:
            p.eyes = Eyes::Shut, p.zzz = 4;
            break;
        case 6:
            p.eyes = Eyes::Shut, p.sy = 0.97, p.zzz = 5;
            break;
        case 7:
            p.eyes = Eyes::Wide, p.dy = -2, p.arms = Arms::Out;
            break;
        default:
            break;
        }
        m.add("idlec" + std::to_string(i), p);
    }
}

} // namespace

// The call order fixes the order of the result: 16 standing, 20 moving, 8 landing, 48 winning, 8
// start, 12 dying and 24 idle frames, 136 in all.
FrameList characterFrames(const std::string& spriteName, const CharacterLook& look) {
    FrameMaker maker(spriteName, look);
    addStanding(maker);
    addMoving(maker);
    addLanding(maker);
    addWinning(maker);
    addStart(maker);
    addDying(maker);
    addIdles(maker);
    return maker.take();
}

} // namespace spriteart

#pragma once

#include "Canvas.h"
#include "Recipes.h"

namespace spriteart {

enum class Eyes { Open, Happy, Squint, Wide, Dizzy, Sleepy, Shut };
enum class Mouth { Usual, Open, Small, Flat, Yawn };
enum class Arms { Rest, Up, Out, Wall, Cling, Wave, Tucked };

// Everything one frame changes about a character, in screen terms (down is down on the screen).
struct Pose {
    Side contact = Side::Down; // the side the body presses against
    bool airborne = false;     // true: floats in the middle of the frame, touching nothing
    double dx = 0, dy = 0;     // shift of the body, px
    double sx = 1, sy = 1;     // squash and stretch of the body
    double angle = 0;          // turn of the body, radians, clockwise
    double scale = 1, alpha = 1;
    double lookX = 0, lookY = 0; // where the pupils look, -1..1
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Usual;
    Arms arms = Arms::Rest;
    double whiten = 0; // 0..1 towards white (a flash)
    // Effects around the body, in frame space.
    double streak = 0;             // length of motion lines
    Side streakTowards = Side::Up; // the side the motion lines trail on
    int sparkles = 0;
    double sparkleRadius = 10, sparkleTurn = 0, sparkleSize = 3;
    double puff = 0; // radius of the smoke ring of a pop, 0 for none
    double zzz = 0;  // 0 none, else the size of the sleep letters
};

// Draws a character of the given look in the given pose into a w x h space (normally 32 x 32).
void paintCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose, double w = 32, double h = 32);

} // namespace spriteart

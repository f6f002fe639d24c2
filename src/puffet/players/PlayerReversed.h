#pragma once

#include "puffet/base/PuffetBlock.h"
#include "zarn2D/events/BroadcastEvent.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace puffet::players {

// The character's mirrored partner: each arrow slides it the opposite way, and it starts a move only
// in a frame that began with nothing moving, so it sets off together with the character and never
// while the character slides. It falls with the gravity keys, shows single frames chosen by the side
// it stands against, dies with an animation of its own (the level then plays out lost and restarts)
// and, when the character touches it, stops them both, makes the final stage show the hug and lets
// the character win. Built only as PuffetReversed or VavizReversed.
class PlayerReversed : public PuffetBlock {
public:
    explicit PlayerReversed(std::string className);

    int lastPlayerMove = 0;  // the arrow of the last move it started
    double hitSpriteAdd = 2; // progress of the death animation; die sets it to 1
    std::string dir = "T";   // four-way letter of the last moving frame
    std::string a_player;    // "up", "down", "left", "right", or "die" while dying
    std::string a_gravity;   // gravity letter of the standing frames
    std::string action = "Stand";
    std::vector<std::string> sticksTo = {"wall", "solid"};

    // The plain picture, showing the standing frame of the level's start (facing down, gravity S) until
    // the first frame step picks its own.
    void initGfx() override;
    void updatePos() override;
    // The meeting, when the body it overlaps is the character.
    void playerHit(zarn::ZarnObj& body);
    void respondGravity() override;
    void respondPlayerReversed() override;
    void updateFace_standing();
    void updateFace_falling();
    void updateFace_dieing();
    void updateFace();
    // Its landings neither restart gravity nor shake the screen.
    void onCol(zarn::BroadcastEvent& message) override;
    // A new velocity only in a frame that began with nothing moving.
    void setVecX(double v) override;
    void setVecY(double v) override;
    void die() override;
    // Leaves the world; the level plays out lost, which restarts it.
    void dieForReal();

private:
    // A key and the slide it starts: along y when vertical, at sign times blockSpeed.
    struct KeySlide {
        int key;
        bool vertical;
        double sign;
    };
    // From rest, each held key of the table in turn starts its slide (through the gate), so the last
    // held decides; an arrow is remembered as the last move.
    void _slideForHeld(std::initializer_list<KeySlide> slides, bool arrows);
    void _startSlide(bool vertical, double speed);
};

} // namespace puffet::players

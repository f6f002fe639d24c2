#pragma once

#include "puffet/base/PuffetBlock.h"
#include "zarn2D/events/BroadcastEvent.h"
#include "zarn2D/types/RefQuery.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace puffet {

struct ArrowDirection;

// The base of every enemy: a dynamic level object that kills the character on contact (or dies when the
// character is invincible), dies to invincible blocks, lasers and leaving the level, and takes one step
// of its direction cycle each time the character lands hard ("playerhit"). It moves either by a slide
// at twice the blocks' pace or by an instant jump, tile by tile, whose picture glides after it.
// Directions are arrow key codes: 37 left, 38 up, 39 right, 40 down.
class PuffetEnemy : public PuffetBlock {
public:
    explicit PuffetEnemy(std::string className);
    ~PuffetEnemy() override;

    // Enemies killed by an invincible character, over the whole run.
    static inline int enemiesKilled = 0;

    std::vector<int> dirArray;    // the step cycle; empty for none
    int dirArrayCurrent = 0;      // index of the next step; undo snapshots keep it
    int dirCurrent = 0;           // the step in force; 0 for none
    int waitBetweenMoves = 5;     // start of the wait countdown of enemies that pause between actions
    int waitTimer = 0;            // that countdown, run by those enemies' own frame code
    std::string animDir = "Down"; // side word of the last jump
    std::string animHit = "Closed";
    double tweenSpeed = 0.03; // seconds of picture glide per tile jumped
    // What stops a jump and what an enemy stands on; characters and lasers never count.
    zarn::RefQuery sticksTo{"enemy", "wall", "solid", "-player", "-laser"};

    // The picture: a character-like sprite drawn with spriteName's frames.
    void initGfx() override;
    // The "player" affector.
    virtual void killPlayer(zarn::ZarnObj& player);
    virtual void killThis(zarn::ZarnObj& killer);
    virtual void killByLaser(zarn::ZarnObj& laser);
    // Leaves play for good; no later "playerhit" reaches it.
    void die() override;
    // Takes the next entry of the cycle as dirCurrent; nothing without a cycle.
    virtual void cycle();
    // Collisions neither restart gravity nor shake the screen: near the character they sound, and the
    // sprite lands.
    void onCol(zarn::BroadcastEvent& message) override;
    // Points the cycle at the last entry holding the direction; unchanged when none does.
    virtual void findDirInArray(int direction);
    // One turn, on "playerhit".
    virtual void move(zarn::BroadcastEvent& message);
    // The slide toward a direction, when nothing solid but a character touches that side; moving or not.
    void respondString(int direction) override;
    // The jump: from stillness, tile by tile (at most 50) until something of sticksTo lies within half a
    // tile ahead, meeting on every tile what it passes over; the picture then glides after the body.
    virtual void respondStringTweened(int direction);
    // Two block moves per frame, then the facing, then death more than a tile outside the level.
    void updatePos() override;
    void updateFace();
    // At rest: faces the last side it stands against.
    virtual void updateFace_standing();
    // When not standing, moves toward its facing (a fall, or a jump for the grid jumpers).
    void ifNotStanding(bool standing);
    // In a step with two or more other bodies overlapped, stars and characters are left out.
    void cullAffectList() override;

protected:
    // Whether something of sticksTo lies within half the enemy's width beyond any of the sides ("DOWN",
    // "RIGHT", "UP", "LEFT"), tested in order; with `face`, the sprite faces the last side found.
    bool _standsAgainst(std::initializer_list<std::string_view> sides, bool face);
    // The standing test, then the fall when it fails.
    void _standOrFall(std::initializer_list<std::string_view> sides, bool face);
    // Within ten tiles of the character (top-left corners); never without one.
    bool _nearCharacter() const;
    // Lasers kill the enemy.
    void _diesByLasers();
    // The body's part of a jump: tile by tile (at most 50) while nothing of sticksTo lies within half a
    // tile ahead, meeting on every tile what it passes over, until it dies; the tiles moved.
    int _leap(const ArrowDirection& direction);
};

} // namespace puffet

#pragma once

#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace zarn {
class ZarnObj;
}

namespace puffet::sprites {

// The animated picture of a character (or of an enemy drawn like one): every frame whose atlas key
// begins with the sprite name, and a fixed table of sequences picked by pose (`action`), facing (`dir`)
// and gravity letter (`gravity`). Each change of the three re-picks the sequence and decides whether it
// loops, holds its last frame or returns to standing.
class PlayerSprite : public zarn::rendering::AnimatedBitmap {
public:
    std::function<void()> keepState() override;
    explicit PlayerSprite(std::string spriteName = "puffet",
                          std::shared_ptr<platform::BitmapData> first = nullptr, bool smoothing = false);

    const std::string spriteName; // the frame-name prefix: "puffet", "vaviz", a costume or an enemy's art
    // The body this picture belongs to; a character hears of its idle countdowns through it.
    zarn::ZarnObj* owner = nullptr;

    // "Up", "Down", "Left" or "Right"; also takes the velocity letters "T", "R", "B", "L".
    void setDir(const std::string& value);
    const std::string& dir() const { return _dir; }
    // "stand", "move", "land", "crouch", "die", "respawn", "start", "win", "spinning", "idlea" ...
    void setAction(const std::string& value);
    // A body moving at (vx, vy) px/frame shows the move pose, facing its larger axis; false when still.
    bool showMotion(double vx, double vy);
    const std::string& action() const { return _action; }
    // "W", "A", "S" or "D".
    void setGravity(const std::string& value);
    const std::string& gravity() const { return _gravity; }
    std::string frameState() const;

    // Plays the winning sequence of a facing once and holds its last, empty frame.
    void playWin(const std::string& facing);
    void setSequenceAfterUpdate();
    void playDefaultSequence() override;
    void stop() override;
    void update() override;
    // Keeps only the frames whose key begins with the sprite name.
    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;

protected:
    // Back at the default sequence the character stands again, unless it spins.
    void _returnToDefault() override;

private:
    std::string _action = "stand";
    std::string _dir = "Down";
    std::string _gravity = "S";
};

} // namespace puffet::sprites

#pragma once

#include "platform/Point.h"
#include "zarn2D/rendering/AnimatedBitmap.h"

#include <string>

namespace puffet::sprites {

// The squisher's picture: a hold pose per side it clings to and gravity letter ("downS"), and a
// five-frame change of pose per side and pair of letters ("downSA"). Its frames differ in size, so every
// frame shown is placed against the squisher's home tile, where the bar it draws begins or is centred.
class SquisherSprite : public zarn::rendering::AnimatedBitmap {
public:
    std::function<void()> keepState() override;
    SquisherSprite();

    const std::string spriteName = "squisher"; // prefix of every frame key
    std::string dir = "down";                  // side clung to: "down", "up", "left" or "right"
    std::string lastGravity = "S";             // gravity letter of the pose shown
    platform::Point offsetPos;                 // home tile's corner from the body's corner, pixels

    void loadTextureMap(const platform::BitmapData& sheet, const zarn::rendering::TextureMap& atlas) override;
    // Shows the current frame, placed against the home tile.
    void update() override;
    // Plays once the change from the pose shown to the gravity letter's (the hold pose when it is the
    // same), holding the last frame.
    void animateTo(const std::string& gravity);
};

} // namespace puffet::sprites

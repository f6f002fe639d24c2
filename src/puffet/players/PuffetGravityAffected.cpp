/*
 * Turns the character's sideways motion into a capped walk over floors and swaps between two
 * pictures. updatePos adjusts the velocity before handing over to the Player step. updateFace
 * shows face for the "stand" and "move" poses and playerSprite for the others, and keeps the
 * hidden sprite's pose, direction and gravity in step, so a change of picture starts from the same
 * stance.
 */
#include "puffet/players/PuffetGravityAffected.h"

#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/SingleFrameFace.h"
#include "puffet/sprites/PlayerSprite.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cmath>

namespace puffet::players {

namespace {

constexpr double WALK_CAP = 0.8; // px per frame before the character's own factor

// The poses the single frame stands for; any other is the character sprite's own animation.
bool walkingPose(const std::string& action) {
    return action == "stand" || action == "move";
}

std::string capitalised(std::string word) {
    // The cast keeps toupper defined for negative char values.
    if (!word.empty()) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

} // namespace

PuffetGravityAffected::PuffetGravityAffected() : Player("puffet.players.PuffetGravityAffected", 0) {
    _becomeCharacter();
    const double t = PuffetStage::_tileWidth;
    face = zarn::rendering::Render::getColorSprite(0x00000000, {0, 0, t, t});
}

void PuffetGravityAffected::initGfx() {
    Player::initGfx();
    // Added last, so it lies over what Player::initGfx put there.
    display->addChild(face);
}

void PuffetGravityAffected::updatePos() {
    // With blockAcc 1.5, a vecX of 0.4 becomes 0.6, while 0.7 gives 1.05 and is held to 0.8. Off
    // the floor vecX is left alone here, and vecY is scaled without a cap.
    if (vecX() != 0 && SingleFrameFace::against(*this, "DOWN", sticksTo))
        ZarnObj::setVecX(std::clamp(vecX() * blockAcc, -WALK_CAP, WALK_CAP));
    if (vecY() != 0) ZarnObj::setVecY(vecY() * blockAcc);
    Player::updatePos();
}

void PuffetGravityAffected::updateFace() {
    const auto picture = playerSprite();
    if (picture && !walkingPose(picture->action())) {
        picture->visible = true;
        face->visible = false;
        return;
    }
    if (std::fabs(vecX()) + std::fabs(vecY()) > 0) {
        std::string letter;
        const std::string side = SingleFrameFace::sideOfMotion(vecX(), vecY(), letter);
        dir = letter;
        // On a floor, walking sideways keeps the side it stood against; only a fall or a purely
        // vertical move turns the frame.
        if (vecX() == 0 || !SingleFrameFace::against(*this, "DOWN", sticksTo)) a_player = side;
        if (picture) picture->setAction("move");
    } else {
        action = "Stand";
        SingleFrameFace::Standing kept{a_player, a_gravity};
        kept = SingleFrameFace::standing(*this, sticksTo, PuffetKeyController::currentGravity, lastPlayerMove,
                                         kept);
        a_player = kept.side;
        a_gravity = kept.gravity;
        if (picture) picture->setAction("stand");
        if (!kept.supported) respondGravity();
    }
    // The character sprite keeps the same pose, so its idles and deaths start from where the frame was.
    if (picture) {
        picture->setDir(capitalised(a_player));
        picture->setGravity(a_gravity);
        picture->visible = false;
    }
    face->visible = true;
    newSpriteName = SingleFrameFace::frameName("newPlayers/puffet_", a_player, action, a_gravity);
    SingleFrameFace::redraw(newSpriteName, a_player, spriteName, *face);
}

} // namespace puffet::players

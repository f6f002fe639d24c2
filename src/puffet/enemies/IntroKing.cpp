/*
 * Chooses the king's face from its motion after each block step and swaps the bitmap when the look
 * changes. The dead look is final, so the win timer starts only once.
 */
#include "puffet/enemies/IntroKing.h"

#include "platform/Random.h"
#include "puffet/base/BlockArt.h"
#include "puffet/base/PuffetStage.h"
#include "puffet/players/Player.h"

namespace puffet::enemies {

IntroKing::IntroKing() : FourDir("puffet.enemies.IntroKing") {
    // All four looks are loaded here because _show fetches them with at(), which throws for an
    // absent key.
    for (const char* look : {LOOK_STRAIGHT, LOOK_UP, DEAD, FALLING})
        _looks[look] = BlockArt::image(look)->bitmapData;
    spriteName = LOOK_STRAIGHT;
}

void IntroKing::initGfx() {
    sprite = std::make_shared<platform::Bitmap>(_looks.at(spriteName));
}

void IntroKing::updatePos() {
    FourDir::updatePos();
    updateFace();
}

void IntroKing::updateFace() {
    if (spriteName == DEAD) return;
    auto& random = platform::Random::cosmetic();
    // Vertical motion is tested before the row, so a king leaving its row shows falling and turns
    // dead only once that motion stops.
    if (trueVector.y != 0) {
        newSpriteName = FALLING;
    } else if (y() == initY) {
        // A 0.02 chance per update changes the glance about once in fifty updates.
        if (spriteName == LOOK_STRAIGHT)
            newSpriteName = random.next() < 0.02 ? LOOK_UP : LOOK_STRAIGHT;
        else if (spriteName == LOOK_UP)
            newSpriteName = random.next() < 0.02 ? LOOK_STRAIGHT : LOOK_UP;
        else
            newSpriteName = LOOK_STRAIGHT;
    } else {
        newSpriteName = DEAD;
    }
    if (newSpriteName == spriteName) return;
    _show(newSpriteName);
    if (spriteName != DEAD || !PuffetStage::instance) return;
    PuffetStage* stage = PuffetStage::instance;
    stage->setTimeout(WIN_DELAY_MS, [stage] {
        if (auto* player = dynamic_cast<players::Player*>(stage->cameraTarget.get())) player->win();
    });
}

void IntroKing::_show(const std::string& look) {
    spriteName = look;
    if (sprite) sprite->bitmapData = _looks.at(look);
}

} // namespace puffet::enemies

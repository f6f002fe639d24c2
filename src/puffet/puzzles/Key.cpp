/*
 * Gives a loose block its letter's ref and picture, and bounces that picture on landing.
 */
#include "puffet/puzzles/Key.h"

#include "platform/AsciiCase.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/sprites/KeySprite.h"
#include "puffet/sprites/LandingSequence.h"

namespace puffet::puzzles {

Key::Key(std::string letter) : FourDir("puffet.puzzles.Key"), colourType(std::move(letter)) {
    addRef("key" + platform::asciiLowerCase(colourType));
    spriteName = "key" + colourType;
}

void Key::initGfx() {
    sprite = std::make_shared<sprites::KeySprite>(spriteName);
}

void Key::onCol(zarn::BroadcastEvent& message) {
    // A picture of another kind, or none yet, skips only the bounce; the loose block's own landing
    // handling below still runs.
    if (auto* picture = dynamic_cast<sprites::KeySprite*>(sprite.get()))
        picture->playSequenceAndReturn(sprites::landingSequence(PuffetKeyController::currentGravity));
    FourDir::onCol(message);
}

} // namespace puffet::puzzles

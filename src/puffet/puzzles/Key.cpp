#include "puffet/puzzles/Key.h"

#include "platform/AsciiCase.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/sprites/KeySprite.h"

namespace puffet::puzzles {

namespace {

// The bounce that shows a landing toward the side gravity pulls to.
const char* landSequence(int gravityKey) {
    switch (gravityKey) {
    case 65:
        return "landLeft";
    case 68:
        return "landRight";
    case 87:
        return "landUp";
    default:
        return "landDown";
    }
}

} // namespace

Key::Key(std::string letter) : FourDir("puffet.puzzles.Key"), colourType(std::move(letter)) {
    addRef("key" + platform::asciiLowerCase(colourType));
    spriteName = "key" + colourType;
}

void Key::initGfx() {
    sprite = std::make_shared<sprites::KeySprite>(spriteName);
}

void Key::onCol(zarn::BroadcastEvent& message) {
    if (auto* picture = dynamic_cast<sprites::KeySprite*>(sprite.get()))
        picture->playSequenceAndReturn(landSequence(PuffetKeyController::currentGravity));
    FourDir::onCol(message);
}

} // namespace puffet::puzzles

#pragma once

#include "platform/Timers.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <string>

namespace puffet::puzzles {

// A pad that a body at rest presses. Each press toggles it between on and off, and its state goes to
// every piston that follows it. Pressed, it lets nothing press it again until its tile holds no other
// body, which it looks at every 500 ms.
class Button : public PuffetBlock {
public:
    Button();

    platform::TimerId switchInt = 0; // the pending re-check

    // The picture, on or off, added as a child.
    void initGfx() override;
    void updateSprite();
    // The "physobj" affector: a press by a body standing still on the armed button.
    void switchHit(zarn::ZarnObj& body);
    // The re-check: armed again once nothing else overlaps the button, else another look 500 ms on.
    // Only a press and the button's own timer call it; the stage never steps a button.
    void updatePos() override;

protected:
    // A directional button, drawn with `artName` + "_down" while on and + "_up" while off.
    Button(std::string className, const std::string& artName);

private:
    void _init();
    void _cancelRecheck();

    // Owner of the re-check timer, which the level's task group cancels when the level ends.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

} // namespace puffet::puzzles

#pragma once

#include "puffet/base/PuffetBlock.h"

#include <string>

namespace puffet::puzzles {

// A field that bodies pass through and that notes which way they went. The plain switch only takes
// note; a directional switch turns on when a body passes it in its own direction and off when one
// passes the opposite way, and its state goes to every piston that follows it.
class Switch : public PuffetBlock {
public:
    Switch();

    // The last direction of passage taken note of: "LEFT", "RIGHT", "UP" or "DOWN".
    std::string currentState = "LEFT";

    // The picture, on or off, added as a child.
    void initGfx() override;
    void updateSprite();
    // The "physobj" affector: every body overlapping the switch counts, in the world's order; the
    // body that set it off is not used.
    virtual void checkForPassingObjects(zarn::ZarnObj& body);

protected:
    // A directional switch: passing toward `onWay` turns it on, the opposite way off; its art is
    // `artName` + "_on" or "_off", then `artSuffix`.
    Switch(std::string className, std::string onWay, const std::string& artName,
           const std::string& artSuffix);

    std::string _onWay; // "" for the plain switch

private:
    void _init();
};

} // namespace puffet::puzzles

/*
 * Turns the movement of bodies over a field into a remembered direction and, for a directional
 * switch, an on or off state. The affector only triggers the check, which then looks at the bodies
 * overlapping the rectangle. currentState filters out repeats, so setSwitchState() is called only
 * when the direction along the switch's axis changes.
 */
#include "puffet/puzzles/Switch.h"

#include "puffet/puzzles/ControlPicture.h"

namespace puffet::puzzles {

namespace {

// Anything but the first three names gives "UP", so an empty way would too.
std::string opposite(const std::string& way) {
    if (way == "LEFT") return "RIGHT";
    if (way == "RIGHT") return "LEFT";
    if (way == "UP") return "DOWN";
    return "UP";
}

bool isHorizontal(const std::string& way) {
    return way == "LEFT" || way == "RIGHT";
}

} // namespace

Switch::Switch() : PuffetBlock("puffet.puzzles.Switch") {
    _init();
}

Switch::Switch(std::string className, std::string onWay, const std::string& artName,
               const std::string& artSuffix)
    : PuffetBlock(std::move(className)), _onWay(std::move(onWay)) {
    // Starting on the side that means off, the state changes only when the way of passing does.
    currentState = opposite(_onWay);
    onSpriteName = artName + "_on" + artSuffix;
    offSpriteName = artName + "_off" + artSuffix;
    _init();
}

void Switch::_init() {
    _objType = zarn::ObjType::FIELD;
    _colType = zarn::ColType::FIELD;
    addAffector("physobj", [this](zarn::ZarnObj& body) { checkForPassingObjects(body); });
}

void Switch::initGfx() {
    sprite = ControlPicture::make(onSpriteName, offSpriteName, int(rect().width), int(rect().height));
    display->addChild(sprite);
    display->cacheAsBitmap = true;
    updateSprite();
}

void Switch::updateSprite() {
    if (auto* picture = dynamic_cast<zarn::rendering::AnimatedBitmap*>(sprite.get()))
        ControlPicture::show(*picture, switchState());
}

void Switch::checkForPassingObjects(zarn::ZarnObj&) {
    if (!world) return;
    const zarn::BodyList passing = world->rectFilter(world->objArray, rect());
    for (const auto& body : passing) {
        const double vx = body->vecX(), vy = body->vecY();
        // Later tests overwrite earlier ones: vx 3 with vy -2 ends as "UP". Later bodies likewise
        // overwrite earlier ones, and a body at rest changes nothing.
        if (_onWay.empty()) {
            if (vx < 0) currentState = "LEFT";
            if (vx > 0) currentState = "RIGHT";
            if (vy < 0) currentState = "UP";
            if (vy > 0) currentState = "DOWN";
            continue;
        }
        // Only movement along the switch's own axis counts.
        const bool horizontal = isHorizontal(_onWay);
        const double v = horizontal ? vx : vy;
        if (v == 0) continue;
        const std::string way = horizontal ? (v < 0 ? "LEFT" : "RIGHT") : (v < 0 ? "UP" : "DOWN");
        // A "LEFT" switch starts at "RIGHT": a body with vx -2 makes way "LEFT" and turns it on,
        // further steps to the left stop here, and one with vx 2 turns it off.
        if (way == currentState) continue;
        currentState = way;
        setSwitchState(way == _onWay);
    }
    if (!_onWay.empty()) updateSprite();
}

} // namespace puffet::puzzles

/*
 * Works out which side a block faces or leans on and draws the matching sheet frame. sideOfMotion
 * serves moving blocks and standing serves resting ones, testing sides with against; frameName
 * joins the result into a name for redraw. Nothing is kept here: callers hold the side, gravity
 * and shown name and pass them back in.
 */
#include "puffet/players/SingleFrameFace.h"

#include "platform/Bitmap.h"
#include "puffet/Assets.h"
#include "puffet/Config.h"
#include "zarn2D/math/Trig.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

#include <array>

namespace puffet::players::SingleFrameFace {

namespace {

constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

struct Side {
    int arrow;
    const char *probe, *word;
};
const std::array<Side, 4> SIDES = {
    {{UP, "UP", "up"}, {LEFT, "LEFT", "left"}, {DOWN, "DOWN", "down"}, {RIGHT, "RIGHT", "right"}}};

const Side* sideOfArrow(int arrow) {
    for (const Side& s : SIDES)
        if (s.arrow == arrow) return &s;
    return nullptr;
}

} // namespace

// A motion of (0, 5) gives "T" and so "down"; whatever is not top, right or bottom counts as left.
std::string sideOfMotion(double vx, double vy, std::string& dir) {
    dir = std::string(zarn::Trig::degreesTo4dir(zarn::Trig::angleTo({0, 0}, {vx, vy})));
    if (dir == zarn::Trig::TOP) return "down";
    if (dir == zarn::Trig::RIGHT) return "right";
    if (dir == zarn::Trig::BOTTOM) return "up";
    return "left";
}

bool against(const PuffetBlock& body, const char* side, const std::vector<std::string>& sticksTo) {
    // Without a drawn picture, the body's own rectangle gives the width.
    const double width = body.sprite && body.sprite->bitmapData ? body.sprite->width() : body.rect().width;
    return !body.getAdjacent(side, width / 2, zarn::RefQuery(sticksTo)).empty();
}

Standing standing(const PuffetBlock& body, const std::vector<std::string>& sticksTo, int gravityKey,
                  int lastArrow, Standing kept) {
    kept.supported = false;
    const struct {
        int key;
        const char* letter;
        int arrow;
    } gravities[] = {{Config::gameKey_W, "W", UP},
                     {Config::gameKey_A, "A", LEFT},
                     {Config::gameKey_S, "S", DOWN},
                     {Config::gameKey_D, "D", RIGHT}};
    for (const auto& g : gravities)
        if (gravityKey == g.key) {
            // The letter changes even when that side holds nothing; only side and supported depend
            // on the probe.
            kept.gravity = g.letter;
            if (const Side* s = sideOfArrow(g.arrow); against(body, s->probe, sticksTo)) {
                kept.side = s->word;
                kept.supported = true;
            }
        }
    // The mirrored partner's lastArrow is 0 until its first move and matches no side, hence the
    // null test.
    if (!kept.supported)
        if (const Side* s = sideOfArrow(lastArrow); s && against(body, s->probe, sticksTo)) {
            kept.side = s->word;
            kept.supported = true;
        }
    // There is no break: with both a floor and a left wall, LEFT is tried last and wins.
    if (!kept.supported)
        for (int arrow : {DOWN, RIGHT, UP, LEFT})
            if (const Side* s = sideOfArrow(arrow); against(body, s->probe, sticksTo)) {
                kept.side = s->word;
                kept.supported = true;
            }
    return kept;
}

std::string frameName(const std::string& prefix, const std::string& side, const std::string& action,
                      const std::string& gravity) {
    // After the prefix, "down", "Stand" and "S" give "downStandS", while "die" and "3" give
    // "die3".
    return prefix + side + action + (action == "Stand" ? gravity : "");
}

void redraw(const std::string& name, const std::string& side, std::string& shown, platform::Bitmap& picture) {
    if (name == shown) return;
    shown = name;
    if (Assets::animSheet && Assets::tmAnim)
        zarn::rendering::Render::updateSprite(*Assets::animSheet, Assets::tmAnim->getRect(name), picture);
    // Set outright, not added, so repeated redraws do not drift; "die" sits at 0, 0.
    picture.x = side == "left" ? -4 : side == "right" ? 4 : 0;
    picture.y = side == "up" ? -4 : side == "down" ? 4 : 0;
}

} // namespace puffet::players::SingleFrameFace

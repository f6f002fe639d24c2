#include "puffet/enemies/Bouncer.h"

#include "platform/Random.h"
#include "puffet/base/PuffetStage.h"

namespace puffet::enemies {

namespace {

// The two ends of an axis: the probe side and the arrow toward it.
struct End {
    const char* side;
    int arrow;
};
constexpr End UP = {"UP", 38}, DOWN = {"DOWN", 40}, LEFT = {"LEFT", 37}, RIGHT = {"RIGHT", 39};

} // namespace

Bouncer::Bouncer(std::string className, bool vertical)
    : PuffetEnemy(std::move(className)), _vertical(vertical) {
    _diesByLasers();
}

void Bouncer::move(zarn::BroadcastEvent& /*message*/) {
    if (isDead) return;
    // `back` is the end a negative velocity heads for; a coin below one half picks `forth`.
    const End back = _vertical ? UP : LEFT, forth = _vertical ? DOWN : RIGHT;
    const double reach = PuffetStage::_tileWidth / 2.0;
    const bool walledBack = !getAdjacent(back.side, reach, sticksTo).empty();
    const bool walledForth = !getAdjacent(forth.side, reach, sticksTo).empty();
    const double velocity = _vertical ? vecY() : vecX();
    if (walledBack && walledForth) return;
    if (walledBack || velocity < 0)
        respondString(forth.arrow);
    else if (walledForth || velocity > 0)
        respondString(back.arrow);
    else
        respondString(platform::Random::gameplay().next() < 0.5 ? forth.arrow : back.arrow);
}

void Bouncer::updateFace_standing() {
    if (_vertical)
        _standOrFall({DOWN.side, UP.side}, true);
    else
        _standOrFall({RIGHT.side, LEFT.side}, true);
}

} // namespace puffet::enemies

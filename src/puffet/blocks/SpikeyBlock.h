#pragma once

#include "puffet/players/Player.h"
#include "puffet/puzzles/Exit.h"
#include "puffet/puzzles/GrabField.h"
#include "puffet/puzzles/Star.h"

#include <string>

namespace puffet::blocks {

// What the six spikey blocks add to the loose block they are made from: they kill the character they
// touch (invincible or not), but not in a frame in which they overlap other bodies besides it (a grab
// field, exit or egg does not count), and the character is no obstacle to them, so they fall onto it.
template <class Base> class SpikeyBlock : public Base {
public:
    SpikeyBlock(std::string className, std::string artName) : Base(std::move(className)) {
        this->spriteName = std::move(artName);
        this->addAffector("player", [this](zarn::ZarnObj& body) { killPlayer(body); });
    }

    void killPlayer(zarn::ZarnObj& body) { body.die(); }

    void cullAffectList() override {
        // A character held in a grab field is still under the block that lands on it.
        this->template cullClassIfNotOnlyHit<puzzles::GrabField>();
        this->template cullClassIfNotOnlyHit<puzzles::Exit>();
        this->template cullClassIfNotOnlyHit<puzzles::Star>();
        this->template cullClassIfNotOnlyHit<players::Player>();
    }

    zarn::BodyList getAdjacent(std::string_view direction, double distance = 1,
                               const zarn::RefQuery& query = {}) const override {
        return PuffetBlock::stripRefFromArray(Base::getAdjacent(direction, distance, query), "player");
    }
};

} // namespace puffet::blocks

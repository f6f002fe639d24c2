#pragma once

#include "puffet/puzzles/Piston.h"

#include <string>

namespace puffet::puzzles {

// What the Reversed pistons change in the piston they are made from: on retracts and off extends, and
// they start extended and collidable.
template <class Base> class ReversedPiston : public Base {
public:
    explicit ReversedPiston(std::string className) : Base(std::move(className)) {
        this->collidable = true;
        this->_switchOn = [this] { this->hide(); };
        this->_switchOff = [this] { this->show(); };
    }

    void initPos() override {
        Piston::initPos();
        this->show(0);
    }
};

} // namespace puffet::puzzles

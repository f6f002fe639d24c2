#pragma once

#include "support/LevelFixture.h"

#include <memory>
#include <string>

namespace puffet::testing {

// A level fixture inside a ring of walls, `w` by `h` tiles with the walls, open inside.
struct WalledLevel : LevelFixture {
    WalledLevel(int w, int h) {
        add("puffet.blocks.Wall", 0, 0, w, 1);
        add("puffet.blocks.Wall", 0, h - 1, w, 1);
        add("puffet.blocks.Wall", 0, 1, 1, h - 2);
        add("puffet.blocks.Wall", w - 1, 1, 1, h - 2);
    }

    template <class T> std::shared_ptr<T> addAs(const std::string& type, int x, int y, int w = 1, int h = 1) {
        return std::dynamic_pointer_cast<T>(add(type, x, y, w, h));
    }
    // Steps until the level rests and every piston has stopped.
    void settleAll() {
        for (int round = 0; round < 10; ++round) {
            settle();
            steps(45);
        }
    }
};

} // namespace puffet::testing

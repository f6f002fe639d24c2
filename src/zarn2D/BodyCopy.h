#pragma once

#include "zarn2D/ZarnObj.h"

#include <memory>
#include <typeindex>

namespace zarn {

// How to copy a body of one class whole and put such a copy back into a live body of that class,
// members of the class included: what lets the level checker return a world to a state it has seen.
struct BodyCopy {
    std::type_index type;
    std::shared_ptr<ZarnObj> (*copy)(const ZarnObj& body);
    void (*putBack)(ZarnObj& body, const ZarnObj& copy);

    template <class T> static BodyCopy of() {
        return {
            typeid(T),
            [](const ZarnObj& body) -> std::shared_ptr<ZarnObj> {
                return std::make_shared<T>(static_cast<const T&>(body));
            },
            [](ZarnObj& body, const ZarnObj& copy) { static_cast<T&>(body) = static_cast<const T&>(copy); }};
    }
};

} // namespace zarn

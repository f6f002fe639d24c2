#pragma once

#include <functional>
#include <string>

namespace zarn {

class ZarnObj;

// Run on each overlapping body that bears the tag ref.
struct Affector {
    std::string ref;
    std::function<void(ZarnObj&)> affect;
};

} // namespace zarn

/*
 * Pairs two end points by value, with no check that they differ.
 */
#pragma once

#include "platform/Point.h"

namespace zarn {

struct Line {
    platform::Point a;
    platform::Point b;
};

} // namespace zarn

#pragma once

#include "platform/Random.h"
#include "zarn2D/math/Line.h"

#include <optional>
#include <vector>

namespace zarn {

// A path graph of lines that answers a random neighbour of a point.
class NodeMap {
public:
    static std::vector<Line> lines;

    // The far end of a random line that has the point as one of its ends; nothing when none does.
    static std::optional<platform::Point> getNextNode(platform::Random& rng, const platform::Point& point);
    // End a of a random line; nothing while there are no lines.
    static std::optional<platform::Point> getRandomNode(platform::Random& rng);
};

} // namespace zarn

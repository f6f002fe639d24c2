/*
 * Walks a graph kept as one static list of lines: a random line gives a starting point, and
 * repeated neighbour queries lead on from there. Each query scans the whole list and matches ends
 * with Point's equality.
 */
#include "zarn2D/math/NodeMap.h"

#include "zarn2D/math/Random.h"

namespace zarn {

std::vector<Line> NodeMap::lines;

std::optional<platform::Point> NodeMap::getNextNode(platform::Random& rng, const platform::Point& point) {
    std::vector<Line> touching;
    for (const Line& line : lines)
        if (line.a == point || line.b == point) touching.push_back(line);
    const Line* chosen = Random::fromArray(rng, touching);
    if (!chosen) return std::nullopt;
    return chosen->a == point ? chosen->b : chosen->a;
}

std::optional<platform::Point> NodeMap::getRandomNode(platform::Random& rng) {
    const Line* chosen = Random::fromArray(rng, lines);
    if (!chosen) return std::nullopt;
    return chosen->a;
}

} // namespace zarn

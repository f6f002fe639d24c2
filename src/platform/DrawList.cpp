#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool sameSettings(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.textureSerial == b.textureSerial &&
           a.textureVersion == b.textureVersion && a.smoothing == b.smoothing && a.clip == b.clip;
}

// The whole pixels the vertices reach, a pixel more on every side, within the clip.
std::optional<DrawList::Clip> reach(const DrawList::Vertex* v, size_t count,
                                    const std::optional<DrawList::Clip>& clip) {
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (size_t i = 1; i < count; ++i)
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y), x1 = std::max(x1, v[i].x),
        y1 = std::max(y1, v[i].y);
    DrawList::Clip area{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                        int(std::ceil(y1)) + 1};
    if (clip)
        area = {std::max(area.x0, clip->x0), std::max(area.y0, clip->y0), std::min(area.x1, clip->x1),
                std::min(area.y1, clip->y1)};
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return std::nullopt;
    return area;
}

} // namespace

void DrawList::clear() {
    vertices.clear();
    batches.clear();
}

size_t DrawList::verticesBefore(Position position) const {
    return position.batch < batches.size() ? batches[position.batch].first + position.vertex
                                           : vertices.size();
}

DrawList::Position DrawList::commonStart(const DrawList& other) const {
    const size_t shared = std::min(batches.size(), other.batches.size());
    for (size_t i = 0; i < shared; ++i) {
        const Batch& mine = batches[i];
        const Batch& theirs = other.batches[i];
        if (!sameSettings(mine, theirs)) return {i, 0};
        const auto a = vertices.begin() + ptrdiff_t(mine.first);
        const auto b = other.vertices.begin() + ptrdiff_t(theirs.first);
        const size_t length = std::min(mine.count, theirs.count);
        const size_t same = size_t(std::mismatch(a, a + ptrdiff_t(length), b).first - a);
        if (same == mine.count && mine.count == theirs.count) continue;
        // A quad cut in two halves could rasterise differently from the whole quad.
        return {i, mine.texture ? same / QUAD * QUAD : 0};
    }
    return {shared, 0};
}

bool DrawList::isRectangle(const Vertex* v) {
    return v[3] == v[0] && v[4] == v[2] &&
           ((v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[5].y && v[5].x == v[0].x) ||
            (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[5].x && v[5].y == v[0].y));
}

std::optional<std::vector<DrawList::Clip>> DrawList::changedAreas(const DrawList& other) const {
    if (batches.size() != other.batches.size()) return std::nullopt;
    std::vector<Clip> areas;
    const auto add = [&](const Vertex* v, size_t count, const std::optional<Clip>& clip) {
        if (const std::optional<Clip> area = reach(v, count, clip)) areas.push_back(*area);
    };
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& mine = batches[i];
        const Batch& theirs = other.batches[i];
        if (mine.count != theirs.count || mine.clip != theirs.clip || !mine.texture != !theirs.texture)
            return std::nullopt;
        const Vertex* a = &vertices[mine.first];
        const Vertex* b = &other.vertices[theirs.first];
        const bool settings = sameSettings(mine, theirs);
        if (settings && std::equal(a, a + mine.count, b)) continue;
        // SDL pairs triangles into rectangles as it meets them, so a change among coloured triangles or
        // turned quads may change how their neighbours are drawn: the whole batch is drawn again.
        bool whole = !mine.texture || mine.count % QUAD != 0;
        const size_t first = areas.size();
        for (size_t q = 0; q < mine.count && !whole; q += QUAD) {
            if (settings && std::equal(a + q, a + q + QUAD, b + q)) continue;
            whole = !isRectangle(a + q) || !isRectangle(b + q);
            add(a + q, QUAD, mine.clip);
            add(b + q, QUAD, mine.clip);
        }
        if (!whole) continue;
        areas.resize(first);
        add(a, mine.count, mine.clip);
        add(b, theirs.count, mine.clip);
    }
    return areas;
}

void DrawList::assignStart(const DrawList& other, Position position) {
    clear();
    batches.assign(other.batches.begin(), other.batches.begin() + ptrdiff_t(position.batch));
    size_t count = batches.empty() ? 0 : batches.back().first + batches.back().count;
    if (position.vertex > 0) {
        Batch partial = other.batches[position.batch];
        partial.count = position.vertex;
        batches.push_back(partial);
        count = partial.first + partial.count;
    }
    vertices.assign(other.vertices.begin(), other.vertices.begin() + ptrdiff_t(count));
}

} // namespace platform

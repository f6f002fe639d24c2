#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool sameSettings(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.textureSerial == b.textureSerial &&
           a.textureVersion == b.textureVersion && a.smoothing == b.smoothing &&
           a.opaqueTexels == b.opaqueTexels && a.fadesTexels == b.fadesTexels && a.clip == b.clip;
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
    if (clip) area = area.intersection(*clip);
    if (area.empty()) return std::nullopt;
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
    if (vertices.size() != other.vertices.size()) return std::nullopt;
    // Batches of the same texture join as they meet, so two lists may group the same quads otherwise:
    // they are walked in spans that lie within one batch of each.
    std::vector<size_t> starts{vertices.size()};
    for (const DrawList* list : {this, &other})
        for (const Batch& batch : list->batches)
            starts.push_back(batch.first);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<Clip> areas;
    const auto add = [&](const DrawList& list, const Batch& batch, size_t first, size_t count) {
        if (const std::optional<Clip> area = reach(&list.vertices[first], count, batch.clip))
            areas.push_back(*area);
    };
    size_t mineAt = 0, theirsAt = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const size_t start = starts[k], end = starts[k + 1];
        while (mineAt + 1 < batches.size() && batches[mineAt + 1].first <= start)
            ++mineAt;
        while (theirsAt + 1 < other.batches.size() && other.batches[theirsAt + 1].first <= start)
            ++theirsAt;
        const Batch& mine = batches[mineAt];
        const Batch& theirs = other.batches[theirsAt];
        if (mine.clip != theirs.clip || !mine.texture != !theirs.texture) return std::nullopt;
        const bool regrouped = mine.first != theirs.first || mine.count != theirs.count;
        const bool settings = sameSettings(mine, theirs);
        const Vertex* a = &vertices[start];
        const Vertex* b = &other.vertices[start];
        if (!regrouped && settings && std::equal(a, a + (end - start), b)) continue;
        // SDL pairs triangles into rectangles as it meets them, so a change among coloured triangles or
        // turned quads may change how their neighbours are drawn: their whole batches are drawn again.
        bool whole = !mine.texture || (start - mine.first) % QUAD != 0 || (end - start) % QUAD != 0;
        for (size_t q = 0; q < end - start && !whole; q += QUAD) {
            // Regrouped quads may take other ways through the renderer (a batch of one quad may be a
            // scaled copy): they count as changed.
            if (!regrouped && settings && std::equal(a + q, a + q + QUAD, b + q)) continue;
            whole = !isRectangle(a + q) || !isRectangle(b + q);
            add(*this, mine, start + q, QUAD);
            add(other, theirs, start + q, QUAD);
        }
        if (!whole) continue;
        add(*this, mine, mine.first, mine.count);
        add(other, theirs, theirs.first, theirs.count);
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

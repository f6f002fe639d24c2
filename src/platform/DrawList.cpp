#include "platform/DrawList.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t QUAD_VERTICES = 6;

bool sameSettings(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.textureSerial == b.textureSerial &&
           a.textureVersion == b.textureVersion && a.smoothing == b.smoothing &&
           a.opaqueTexels == b.opaqueTexels && a.clip == b.clip;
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
        return {i, mine.texture ? same / QUAD_VERTICES * QUAD_VERTICES : 0};
    }
    return {shared, 0};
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

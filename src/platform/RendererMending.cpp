// A frame that differs from the composed picture in a few small areas only (a creature's next
// animation frame, a counter) is drawn by mending the picture there and copying it whole.

#include "platform/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Clip = DrawList::Clip;

constexpr size_t MAX_MENDED_AREAS = 16;   // each draws the frame again, within it
constexpr double MAX_MENDED_SHARE = 0.25; // of the target: beyond it drawing the frame as it comes pays
constexpr int64_t MERGE_SLACK = 256;      // pixels two areas may add in their union and still become one

int64_t pixels(const Clip& c) {
    return int64_t(c.x1 - c.x0) * (c.y1 - c.y0);
}

Clip unite(const Clip& a, const Clip& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::optional<Clip> intersect(const Clip& a, const Clip& b) {
    const Clip c = a.intersection(b);
    if (c.empty()) return std::nullopt;
    return c;
}

bool contains(const Clip& outer, const Clip& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Areas that overlap or lie close become one where that draws few more pixels than both did; beyond the
// most worth drawing one by one, those whose union adds least (too many to weigh: all of them).
void merge(std::vector<Clip>& areas) {
    const auto joinAll = [&] {
        Clip all = areas.front();
        for (const Clip& area : areas)
            all = unite(all, area);
        areas.assign(1, all);
    };
    const auto added = [](const Clip& a, const Clip& b) {
        return pixels(unite(a, b)) - pixels(a) - pixels(b);
    };
    if (areas.size() > 8 * MAX_MENDED_AREAS) return joinAll();
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size();)
                if (added(areas[i], areas[j]) <= MERGE_SLACK) {
                    areas[i] = unite(areas[i], areas[j]);
                    areas.erase(areas.begin() + ptrdiff_t(j));
                    joined = true, j = i + 1;
                } else {
                    ++j;
                }
    }
    if (areas.size() > 2 * MAX_MENDED_AREAS) return joinAll();
    while (areas.size() > MAX_MENDED_AREAS) {
        size_t bestI = 0, bestJ = 1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (added(areas[i], areas[j]) < added(areas[bestI], areas[bestJ])) bestI = i, bestJ = j;
        areas[bestI] = unite(areas[bestI], areas[bestJ]);
        areas.erase(areas.begin() + ptrdiff_t(bestJ));
    }
}

} // namespace

bool Renderer::_clipChangesPixels(const DrawList::Batch& batch, const DrawList::Vertex* v) {
    if (!batch.texture || !DrawList::isRectangle(v)) return false; // triangles are cut, not resampled
    // Scaled copies are copied one to one; the first sight of one at full alpha is SDL's own scaling, as
    // is every sight of one whose fade goes into its texels.
    if (!batch.fadesTexels)
        if (const std::optional<Scaled> scaled = _scaledQuad(batch, v))
            if (v[0].a < 255 || _findScaled(*scaled) != _scaledQuads.end()) return false;
    int width = 0, height = 0;
    SDL_QueryTexture(batch.texture, nullptr, nullptr, &width, &height);
    // SDL takes the rectangle's source texels by truncation, edge by edge, and its corners as drawn.
    const auto texel = [](float coordinate, int size) { return int(coordinate * float(size)); };
    const bool onPixels = v[0].x == std::floor(v[0].x) && v[0].y == std::floor(v[0].y) &&
                          v[2].x == std::floor(v[2].x) && v[2].y == std::floor(v[2].y);
    const bool upright = v[0].x < v[2].x && v[0].y < v[2].y && v[0].u < v[2].u && v[0].v < v[2].v;
    return !onPixels || !upright || texel(v[2].u, width) - texel(v[0].u, width) != int(v[2].x - v[0].x) ||
           texel(v[2].v, height) - texel(v[0].v, height) != int(v[2].y - v[0].y);
}

std::optional<std::vector<Renderer::Clip>> Renderer::_mendingAreas(const DrawList& before,
                                                                   const TargetShape& shape) {
    // SDL's scale would resample every copy, and only the software renderer is known to cut exactly.
    if (!_snapsToPixels || shape.scaleX != 1 || shape.scaleY != 1) return std::nullopt;
    std::optional<std::vector<Clip>> changed = _queued.changedAreas(before);
    if (!changed) return std::nullopt;
    const Clip target{0, 0, shape.width, shape.height};
    std::vector<Clip> areas;
    for (const Clip& area : *changed)
        if (const std::optional<Clip> shown = intersect(area, target)) areas.push_back(*shown);
    if (areas.empty()) return areas;
    // What a clip would resample is drawn whole or not at all: an area takes in all of it it touches.
    std::vector<Clip> wholes;
    for (const DrawList::Batch& batch : _queued.batches) {
        if (!batch.texture || batch.count % QUAD != 0) continue;
        const Clip area = batch.clip ? *batch.clip : target;
        for (size_t q = 0; q < batch.count; q += QUAD) {
            const DrawList::Vertex* v = &_queued.vertices[batch.first + q];
            if (!_clipChangesPixels(batch, v)) continue;
            const Clip quad{
                int(std::floor(std::min(v[0].x, v[2].x))), int(std::floor(std::min(v[0].y, v[2].y))),
                int(std::ceil(std::max(v[0].x, v[2].x))), int(std::ceil(std::max(v[0].y, v[2].y)))};
            if (const std::optional<Clip> shown = intersect(quad, area))
                if (const std::optional<Clip> onTarget = intersect(*shown, target))
                    wholes.push_back(*onTarget);
        }
    }
    for (bool grown = true; grown;) {
        merge(areas);
        grown = false;
        for (Clip& area : areas)
            for (const Clip& whole : wholes)
                if (intersect(area, whole) && !contains(area, whole)) area = unite(area, whole), grown = true;
    }
    int64_t mended = 0;
    for (const Clip& area : areas)
        mended += pixels(area);
    if (double(mended) > MAX_MENDED_SHARE * double(pixels(target))) return std::nullopt;
    return areas;
}

void Renderer::_mend(const std::vector<Clip>& areas) {
    ++_stats.mendedFrames;
    SDL_SetRenderTarget(_renderer, _composite.texture);
    for (const Clip& area : areas) {
        _applyClip(area);
        const SDL_Rect rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_renderer, &rect); // the draw colour is the background's
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        _play(_queued, {}, area);
    }
    SDL_SetRenderTarget(_renderer, nullptr); // back to the target's own viewport, scale and clip
    _composite.drawn.assignStart(_queued, _queued.end());
}

} // namespace platform

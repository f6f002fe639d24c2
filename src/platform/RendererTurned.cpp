// Turned and mirrored quads of the software renderer, drawn upright by our own loop.

#include "platform/AffineDraw.h"
#include "platform/ParallelFor.h"
#include "platform/Renderer.h"
#include "platform/RendererParts.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

using namespace renderer;

namespace {

constexpr int LAYER_BAND = 16; // rows of a band of a big turned quad
constexpr int LAYER_TILE = 64; // columns of a tile of a band
// A quad of at least this many pixels is drawn upright on several threads, bands of rows each.
constexpr double MIN_PARALLEL_UPRIGHT = 256.0 * 256.0;
constexpr int UPRIGHT_BAND = 32;
constexpr size_t MAX_UPRIGHT_THREADS = 8;

// The texture coordinate of the edge before texel `x` of `size`. SDL's software renderer copies a quad
// that is a rectangle as one, taking its texels back by truncation: a coordinate that falls short by a
// rounding makes it a stretched copy of one texel fewer, drawn the slow way.
float texelEdge(int x, int size) {
    float edge = float(x) / float(size);
    while (int(edge * float(size)) < x)
        edge = std::nextafter(edge, 2.0f);
    return edge;
}

// Bands of LAYER_BAND rows of `box`, each as wide as the quad is across its rows (a pixel more on either
// side), those the quad misses left out.
void quadBands(const float (&xs)[4], const float (&ys)[4], const DrawList::Clip& box,
               std::vector<DrawList::Clip>& bands) {
    bands.clear();
    for (int top = box.y0; top < box.y1; top += LAYER_BAND) {
        const int bottom = std::min(top + LAYER_BAND, box.y1);
        float left = INFINITY, right = -INFINITY;
        const auto take = [&](float x) { left = std::min(left, x), right = std::max(right, x); };
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if (ys[i] >= float(top) && ys[i] <= float(bottom)) take(xs[i]);
            for (const float edge : {float(top), float(bottom)})
                if ((ys[i] - edge) * (ys[j] - edge) < 0)
                    take(xs[i] + (edge - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]));
        }
        if (left > right) continue;
        const int x0 = std::max(box.x0, int(std::floor(left)) - 1),
                  x1 = std::min(box.x1, int(std::ceil(right)) + 1);
        if (x1 > x0) bands.push_back({x0, top, x1, bottom});
    }
}

// The parts of the bands that show anything, in whole tiles of LAYER_TILE columns: a copy blends every
// pixel it covers, transparent or not. Those that show only opaque pixels go apart, copied unblended.
// `rows` hold `box`, `stride` pixels apart.
void shownPieces(const uint32_t* rows, size_t stride, const DrawList::Clip& box,
                 const std::vector<DrawList::Clip>& bands, std::vector<DrawList::Clip>& pieces,
                 std::vector<DrawList::Clip>& opaquePieces) {
    pieces.clear();
    opaquePieces.clear();
    const auto add = [](std::vector<DrawList::Clip>& to, const DrawList::Clip& tile) {
        if (!to.empty() && to.back().y0 == tile.y0 && to.back().x1 == tile.x0)
            to.back().x1 = tile.x1;
        else
            to.push_back(tile);
    };
    for (const DrawList::Clip& band : bands)
        for (int x = band.x0; x < band.x1;) {
            const int tileEnd = std::min(band.x1, x + LAYER_TILE);
            uint32_t any = 0, all = ~0u;
            for (int y = band.y0; y < band.y1; ++y) {
                const uint32_t* row = rows + size_t(y - box.y0) * stride + size_t(x - box.x0);
                for (int i = 0; i < tileEnd - x; ++i)
                    any |= row[i], all &= row[i];
            }
            if (all >> 24 == 0xFF)
                add(opaquePieces, {x, band.y0, tileEnd, band.y1});
            else if (any >> 24)
                add(pieces, {x, band.y0, tileEnd, band.y1});
            x = tileEnd;
        }
}

} // namespace

bool Renderer::UprightQuad::shows(const UprightQuad& other) const {
    return version == other.version && sourceRect == other.sourceRect && std::ranges::equal(xs, other.xs) &&
           std::ranges::equal(ys, other.ys) && smoothing == other.smoothing &&
           source.lock() == other.source.lock();
}

Renderer::UprightDrawing Renderer::_uprightDrawing(const UprightQuad& quad, const BitmapData& image,
                                                   uint32_t* pixels, int stride, const Clip& box,
                                                   bool clearsFirst) {
    UprightDrawing drawing{&image,          nullptr,        {},         pixels, stride, box.x1 - box.x0,
                           box.y1 - box.y0, quad.smoothing, clearsFirst};
    if (!(quad.sourceRect == image.rect())) {
        auto copy =
            std::make_shared<BitmapData>(int(quad.sourceRect.width), int(quad.sourceRect.height), true, 0);
        copy->copyPixels(image, quad.sourceRect, {0, 0});
        drawing.part = copy.get();
        drawing.partCopy = std::move(copy);
    }
    // The part's sides run along the quad's: its pixel (0, 0) lands on the first corner.
    const double width = quad.sourceRect.width, height = quad.sourceRect.height;
    drawing.toBox = {(quad.xs[1] - quad.xs[0]) / width,  (quad.ys[1] - quad.ys[0]) / width,
                     (quad.xs[3] - quad.xs[0]) / height, (quad.ys[3] - quad.ys[0]) / height,
                     double(quad.xs[0]) - box.x0,        double(quad.ys[0]) - box.y0};
    return drawing;
}

void Renderer::_drawUpright(const std::vector<UprightDrawing>& drawings) {
    // Rows are drawn each on their own, so bands of them, of all the drawings at once, go to several
    // cores together.
    std::vector<std::pair<const UprightDrawing*, int>> bands; // a drawing and the top row of a band
    double pixels = 0;
    for (const UprightDrawing& drawing : drawings) {
        for (int top = 0; top < drawing.height; top += UPRIGHT_BAND)
            bands.emplace_back(&drawing, top);
        pixels += double(drawing.width) * drawing.height;
    }
    const auto drawBand = [&](size_t band) {
        const auto [drawing, top] = bands[band];
        const int bottom = std::min(drawing->height, top + UPRIGHT_BAND);
        if (drawing->clearsFirst)
            for (int y = top; y < bottom; ++y)
                std::fill_n(drawing->pixels + size_t(y) * size_t(drawing->stride), drawing->width, 0u);
        const BitmapData& part = *drawing->part;
        AffineDraw::draw({part.pixels(), part.width(), part.height()},
                         {drawing->pixels, drawing->stride, 0, top, drawing->width, bottom, 0, true},
                         drawing->toBox, nullptr, drawing->smoothing);
    };
    if (pixels >= MIN_PARALLEL_UPRIGHT)
        parallelFor(bands.size(), drawBand, MAX_UPRIGHT_THREADS);
    else
        for (size_t band = 0; band < bands.size(); ++band)
            drawBand(band);
}

void Renderer::_drawUpright(const UprightQuad& quad, const BitmapData& image, uint32_t* pixels, int stride,
                            const Clip& box, bool clearsFirst) {
    _drawUpright({_uprightDrawing(quad, image, pixels, stride, box, clearsFirst)});
}

const Renderer::Turned* Renderer::_turned(const UprightQuad& quad, const std::shared_ptr<BitmapData>& image,
                                          const Clip& bounds) {
    auto [first, last] = _turnedQuads.equal_range(image.get());
    for (auto it = first; it != last; ++it)
        if (it->second.quad.shows(quad)) {
            it->second.lastFrame = _frame;
            // Drawn at once (into an image of its own) it cannot wait for the frame's other turned pictures.
            if (!_queueing && it->second.pending) _drawPendingTurned();
            return &it->second;
        }
    ++_stats.turnedImages;
    auto upright = std::make_shared<BitmapData>(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, true, 0);
    // While a frame is queued its turned pictures wait to be drawn together, on several cores: each
    // gets its texture now, filled once it is drawn.
    const Texture* queuedAs = _queueing ? _texture(upright, false) : nullptr;
    if (!queuedAs) _drawUpright(quad, *image, upright->writablePixels(), upright->width(), bounds, false);
    auto inserted = _turnedQuads.emplace(
        image.get(), Turned{quad, upright, bounds.x0, bounds.y0, _frame, queuedAs != nullptr});
    if (queuedAs) _pendingTurned.push_back({&inserted->second, image, queuedAs->texture});
    return &inserted->second;
}

void Renderer::_drawPendingTurned() {
    if (_pendingTurned.empty()) return;
    std::vector<UprightDrawing> drawings;
    for (const PendingTurned& pending : _pendingTurned) {
        const Turned& turned = *pending.turned;
        const Clip bounds{turned.x0, turned.y0, turned.x0 + turned.image->width(),
                          turned.y0 + turned.image->height()};
        drawings.push_back(_uprightDrawing(turned.quad, *pending.source, turned.image->writablePixels(),
                                           turned.image->width(), bounds, false));
    }
    _drawUpright(drawings);
    for (const PendingTurned& pending : _pendingTurned) {
        pending.turned->pending = false;
        // Its pixels may have changed the texture's kind (a picture without transparency): the batches
        // that name the one it was queued with take the one that holds them.
        const Texture* texture = _texture(pending.turned->image);
        if (!texture) continue;
        const auto retarget = [&](DrawList::Batch& batch) {
            if (batch.texture != pending.queuedAs) return;
            batch.texture = texture->texture;
            batch.textureSerial = texture->serial;
            batch.textureVersion = texture->version;
        };
        for (DrawList::Batch& batch : _queued.batches)
            retarget(batch);
        if (_open) retarget(*_open);
    }
    _pendingTurned.clear();
}

Renderer::Clip Renderer::_layerBox(const Clip& bounds) const {
    return _drawArea(_clip).intersection(bounds);
}

bool Renderer::_keepsLayer(const UprightQuad& quad, const Clip& bounds) const {
    const Clip box = _layerBox(bounds);
    return std::ranges::any_of(
        _turnedLayers, [&](const TurnedLayer& layer) { return layer.box == box && layer.quad.shows(quad); });
}

bool Renderer::_makeLayerTexture(Texture& texture, int width, int height, bool opaque) {
    texture.width = width;
    texture.height = height;
    texture.opaque = opaque;
    texture.texture = SDL_CreateTexture(_renderer, opaque ? OPAQUE_FORMAT : Uint32(SDL_PIXELFORMAT_ARGB8888),
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture.texture) return false;
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    texture.serial = _nextSerial++;
    _layerMadeIn = _frame;
    return true;
}

void Renderer::prepareOpaqueLayer() {
    if (_snapsToPixels) _spareLayerWantedAfter = _frame + 1;
}

bool Renderer::_hasSpareLayer() const {
    return std::ranges::any_of(_turnedLayers, [this](const TurnedLayer& layer) {
        return layer.lastFrame != _frame && layer.keptUntil >= _frame && !layer.drawnAhead &&
               _sparesWell(layer.texture);
    });
}

bool Renderer::_sparesWell(const Texture& texture) const {
    return texture.opaque && texture.width >= _targetWidth && texture.height >= _targetHeight;
}

void Renderer::_makeSpareLayer() {
    if (!_spareLayerWantedAfter || _frame <= _spareLayerWantedAfter) return;
    _spareLayerWantedAfter = 0;
    _keepSpareLayer();
}

bool Renderer::_keepSpareLayer() {
    if (_hasSpareLayer()) return true;
    TurnedLayer spare;
    if (!_makeLayerTexture(spare.texture, _targetWidth, _targetHeight, true)) return false;
    spare.keptUntil = _frame + SPARE_LAYER_FRAMES;
    _turnedLayers.push_back(std::move(spare));
    return true;
}

Renderer::TurnedLayer* Renderer::_freeLayer(const Clip& box, bool opaque) {
    // A layer this frame has not used yet takes the new picture: what it held was drawn by now. One whose
    // texture fits goes first; one drawn ahead for a picture still to come stays for it.
    const auto free = [this](const TurnedLayer& layer) {
        return layer.lastFrame != _frame && !layer.drawnAhead;
    };
    const auto fits = [&](const TurnedLayer& layer) {
        return layer.texture.texture && layer.texture.width >= box.x1 && layer.texture.height >= box.y1 &&
               layer.texture.opaque == opaque;
    };
    auto found = std::ranges::find_if(_turnedLayers,
                                      [&](const TurnedLayer& layer) { return free(layer) && fits(layer); });
    if (found == _turnedLayers.end()) found = std::ranges::find_if(_turnedLayers, free);
    if (found == _turnedLayers.end()) found = _turnedLayers.emplace(_turnedLayers.end());
    Texture& texture = found->texture;
    if (texture.texture && !fits(*found)) {
        SDL_DestroyTexture(texture.texture);
        texture = Texture{};
    }
    if (!texture.texture && !_makeLayerTexture(texture, std::max(_targetWidth, box.x1),
                                               std::max(_targetHeight, box.y1), opaque)) {
        _turnedLayers.erase(found);
        return nullptr;
    }
    return &*found;
}

bool Renderer::_drawLayer(TurnedLayer& layer, const UprightQuad& quad, const BitmapData& image,
                          const Clip& box, bool opaque) {
    Texture& texture = layer.texture;
    const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.texture, &rect, &pixels, &pitch) != 0) return false;
    uint32_t* rows = static_cast<uint32_t*>(pixels);
    const size_t stride = size_t(pitch / 4);
    if (opaque) {
        _drawUpright(quad, image, rows, int(stride), box, false);
    } else {
        quadBands(quad.xs, quad.ys, box, layer.bands);
        _drawUpright(quad, image, rows, int(stride), box, true);
        shownPieces(rows, stride, box, layer.bands, layer.pieces, layer.opaquePieces);
    }
    SDL_UnlockTexture(texture.texture);
    _layerDrawn(layer, quad, box);
    return true;
}

void Renderer::_layerDrawn(TurnedLayer& layer, const UprightQuad& quad, const Clip& box) {
    if (layer.texture.opaque) {
        // Every pixel of the box is drawn, and shows.
        layer.bands.assign(1, box);
        layer.pieces.assign(1, box);
        layer.opaquePieces.clear();
    }
    ++layer.texture.version;
    ++_stats.turnedLayers;
    layer.quad = quad;
    layer.box = box;
}

const Renderer::TurnedLayer* Renderer::_turnedLayer(const UprightQuad& quad, const BitmapData& image,
                                                    const Clip& bounds, bool opaque) {
    const Clip box = _layerBox(bounds);
    if (box.empty()) return nullptr;
    const auto kept = std::ranges::find_if(
        _turnedLayers, [&](const TurnedLayer& layer) { return layer.box == box && layer.quad.shows(quad); });
    TurnedLayer* shown = kept != _turnedLayers.end() ? &*kept : nullptr;
    if (shown && shown->texture.texture == _lockedAhead) finishDrawingAhead();
    if (!shown) {
        shown = _freeLayer(box, opaque);
        if (!shown || !_drawLayer(*shown, quad, image, box, opaque)) return nullptr;
    }
    shown->lastFrame = _frame;
    shown->keptUntil = 0;
    shown->drawnAhead = false;
    return shown;
}

void Renderer::_queuePieces(const TurnedLayer& layer, bool smoothing, uint8_t r, uint8_t g, uint8_t b,
                            uint8_t a) {
    const int w = layer.texture.width, h = layer.texture.height;
    for (const bool opaque : {true, false}) {
        const std::vector<Clip>& pieces = opaque ? layer.opaquePieces : layer.pieces;
        if (pieces.empty()) continue;
        _batch(&layer.texture, smoothing, opaque);
        for (const Clip& piece : pieces) {
            const float left = float(piece.x0), top = float(piece.y0);
            const float right = float(piece.x1), bottom = float(piece.y1);
            const float u0 = texelEdge(piece.x0, w), u1 = texelEdge(piece.x1, w);
            const float v0 = texelEdge(piece.y0, h), v1 = texelEdge(piece.y1, h);
            const DrawList::Vertex corners[4] = {{left, top, r, g, b, a, u0, v0},
                                                 {right, top, r, g, b, a, u1, v0},
                                                 {right, bottom, r, g, b, a, u1, v1},
                                                 {left, bottom, r, g, b, a, u0, v1}};
            appendQuad(_queued.vertices, corners);
        }
    }
}

} // namespace platform

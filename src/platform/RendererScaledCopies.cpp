// Big scaled quads of the software renderer that stay as they are: scaled once and copied.

#include "platform/Renderer.h"
#include "platform/RendererParts.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

using namespace renderer;

// A batch from the draw list carries just the SDL texture, so its size is asked of SDL here.
// _queueScaledCopy knows the size already and calls the other overload, which makes the same key
// from it.
std::optional<Renderer::Scaled> Renderer::_scaledQuad(const DrawList::Batch& batch,
                                                      const DrawList::Vertex* v) const {
    if (!_presenting || !batch.texture) return std::nullopt;
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(batch.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    return _scaledQuad(batch, v, textureWidth, textureHeight);
}

// Gives the key a copy is kept under, or nothing for a quad that is not worth or not fit for
// copying. Colour and alpha are left out of the key, so a quad that is fading keeps finding the
// same copy.
std::optional<Renderer::Scaled> Renderer::_scaledQuad(const DrawList::Batch& batch, const DrawList::Vertex* v,
                                                      int textureWidth, int textureHeight) const {
    // Only an upright, unmirrored quad on whole pixels, drawn at SDL's own scale.
    if (!_snapsToPixels || batch.count != QUAD) return std::nullopt;
    // The vertices follow QUAD_TRIANGLES: v[3] and v[4] repeat corners 0 and 2, and v[5] is corner
    // 3. The strict comparisons refuse mirrored and empty quads.
    const bool upright = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[5].y && v[5].x == v[0].x &&
                         v[3] == v[0] && v[4] == v[2] && v[0].x < v[1].x && v[0].y < v[2].y &&
                         v[0].u < v[2].u && v[0].v < v[2].v;
    if (!upright) return std::nullopt;
    const float x0 = v[0].x, y0 = v[0].y, x1 = v[2].x, y1 = v[2].y;
    if (x0 != std::floor(x0) || y0 != std::floor(y0) || x1 != std::floor(x1) || y1 != std::floor(y1))
        return std::nullopt;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return std::nullopt;
    const double sourceWidth = double(v[2].u - v[0].u) * textureWidth;
    const double sourceHeight = double(v[2].v - v[0].v) * textureHeight;
    // Drawn at its own size a quad gains nothing from a copy. Half of a 512 texel wide texture is
    // 256 texels: drawn 256 pixels wide it is refused if its height matches too, drawn 300 wide it
    // goes on.
    if (std::fabs(sourceWidth - (x1 - x0)) < 0.5 && std::fabs(sourceHeight - (y1 - y0)) < 0.5)
        return std::nullopt;
    const Clip visible = Clip{int(x0), int(y0), int(x1), int(y1)}.intersection(_drawArea(batch.clip));
    const int width = visible.x1 - visible.x0, height = visible.y1 - visible.y0;
    // A visible part of 256 by 256 is 65536 pixels and just passes; 255 by 257 is 65535 and does
    // not.
    if (width <= 0 || height <= 0 || double(width) * height < MIN_SCALED_COPY) return std::nullopt;
    // Three corners are enough: the upright test has tied the fourth to them.
    return Scaled{batch.textureSerial, batch.textureVersion, batch.smoothing, {v[0], v[1], v[2]}, visible};
}

// Floats are compared exactly, so a quad that moves or grows by any fraction counts as another
// one. Returns end() when none matches.
std::vector<Renderer::Scaled>::iterator Renderer::_findScaled(const Scaled& quad) {
    const auto same = [&](const Scaled& s) {
        return s.serial == quad.serial && s.version == quad.version && s.smoothing == quad.smoothing &&
               s.visible == quad.visible &&
               std::equal(s.corners, s.corners + 3, quad.corners,
                          [](const DrawList::Vertex& a, const DrawList::Vertex& b) {
                              return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
                          });
    };
    return std::find_if(_scaledQuads.begin(), _scaledQuads.end(), same);
}

// Marks entries that exist and adds none: being queued here does not count as a quad's first
// sighting, which _scaledCopy records.
void Renderer::_keepScaledCopies() {
    // Part of the composed picture is not drawn every frame, yet is still there: a copy kept for it makes
    // composing the picture again cheap.
    for (const DrawList::Batch& batch : _queued.batches)
        if (const std::optional<Scaled> quad = _scaledQuad(batch, &_queued.vertices[batch.first]))
            if (auto it = _findScaled(*quad); it != _scaledQuads.end()) it->lastPlayed = _frame;
}

// Returns the texture to draw in place of the batch, with its vertices in `upright`, or null with
// `upright` untouched. An opaque quad is noted on the first call and gets its copy on the second;
// a faded one gets it at once.
SDL_Texture* Renderer::_scaledCopy(const DrawList::Batch& batch, const DrawList::Vertex* v,
                                   DrawList::Vertex (&upright)[QUAD]) {
    std::optional<Scaled> quad = _scaledQuad(batch, v);
    if (!quad) return nullptr;
    auto it = _findScaled(*quad);
    if (it == _scaledQuads.end()) {
        quad->lastPlayed = _frame;
        _scaledQuads.push_back(*quad);
        // At full alpha SDL scales it here the first time, at the cost of a copy: a quad seen once may never
        // be seen again as it is. Faded, SDL's own scaling costs more than scaling once and copying.
        if (v[0].a == 255) return nullptr;
        // The push may have moved the vector's storage, so the iterator is taken again.
        it = _scaledQuads.end() - 1;
    }
    it->lastPlayed = _frame;
    const Clip visible = it->visible;
    // If SDL cannot create the texture the entry stays without one, and the next call for the same
    // quad tries again.
    if (!it->texture) {
        Uint32 format = 0;
        SDL_QueryTexture(batch.texture, &format, nullptr, nullptr, nullptr);
        it->texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, visible.x1 - visible.x0,
                                        visible.y1 - visible.y0);
        if (!it->texture) return nullptr;
        SDL_SetTextureBlendMode(it->texture, SDL_BLENDMODE_BLEND);
        it->copySerial = _nextSerial++;
        ++_stats.scaledCopies;
        // The copy is made in the middle of drawing something else, so the target and clip in use
        // are noted and put back afterwards.
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_Rect clip{};
        const bool clipped = SDL_RenderIsClipEnabled(_renderer);
        SDL_RenderGetClipRect(_renderer, &clip);
        SDL_SetRenderTarget(_renderer, it->texture);
        // The same quad through the same path as on the target, so the pixels are the ones it would draw.
        DrawList::Vertex moved[QUAD];
        // Shifted so that the visible part starts at the copy's corner: a quad from x 10 whose
        // visible part starts at 50 begins at -40, and the texture's edge cuts the rest. White at
        // full alpha keeps the tint out of the copy; it is applied when the copy is drawn.
        for (size_t i = 0; i < QUAD; ++i) {
            moved[i] = v[i];
            moved[i].x -= float(visible.x0), moved[i].y -= float(visible.y0);
            moved[i].r = moved[i].g = moved[i].b = moved[i].a = 255;
        }
        // Unblended, the quad replaces whatever the new texture holds and brings its own alpha
        // along. Blending is switched back on right after the draw.
        SDL_SetTextureBlendMode(batch.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(batch.texture, batch.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        _drawGeometry(batch.texture, moved, QUAD);
        SDL_SetTextureBlendMode(batch.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(_renderer, previous);
        // Set after the target is back, because SDL applies a clip to the target that is current.
        SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    }
    _uprightCopyQuad(*it, v[0], upright);
    return it->texture;
}

// The copy holds exactly the visible part, so its whole texture, 0 to 1 both ways, covers that box
// pixel for pixel. One vertex's colour serves all corners.
void Renderer::_uprightCopyQuad(const Scaled& copy, const DrawList::Vertex& c,
                                DrawList::Vertex (&upright)[QUAD]) {
    const float left = float(copy.visible.x0), top = float(copy.visible.y0);
    const float right = float(copy.visible.x1), bottom = float(copy.visible.y1);
    const DrawList::Vertex corners[4] = {{left, top, c.r, c.g, c.b, c.a, 0, 0},
                                         {right, top, c.r, c.g, c.b, c.a, 1, 0},
                                         {right, bottom, c.r, c.g, c.b, c.a, 1, 1},
                                         {left, bottom, c.r, c.g, c.b, c.a, 0, 1}};
    for (size_t i = 0; i < QUAD; ++i)
        upright[i] = corners[QUAD_TRIANGLES[i]];
}

// Queues a quad as its finished copy while a frame is being queued. False means nothing was
// queued; a missing copy is not made here.
bool Renderer::_queueScaledCopy(const Texture& source, uint64_t version, bool smoothing,
                                const DrawList::Vertex (&corners)[4]) {
    if (!_queueing || _scaledQuads.empty()) return false;
    // This batch is a vessel for the key and is not queued itself. It needs the current clip,
    // since the visible part belongs to the key.
    DrawList::Batch batch;
    batch.textureSerial = source.serial;
    batch.textureVersion = version;
    batch.smoothing = smoothing;
    batch.clip = _clip;
    batch.count = QUAD;
    DrawList::Vertex v[QUAD];
    for (size_t i = 0; i < QUAD; ++i)
        v[i] = corners[QUAD_TRIANGLES[i]];
    const std::optional<Scaled> quad = _scaledQuad(batch, v, source.width, source.height);
    if (!quad) return false;
    const auto it = _findScaled(*quad);
    if (it == _scaledQuads.end() || !it->texture) return false;
    it->lastPlayed = _frame;
    Texture copy;
    copy.texture = it->texture;
    copy.serial = it->copySerial;
    // No smoothing: the copy is already scaled and is drawn one texel to a pixel.
    _batch(&copy, false);
    DrawList::Vertex upright[QUAD];
    _uprightCopyQuad(*it, v[0], upright);
    _queued.vertices.insert(_queued.vertices.end(), std::begin(upright), std::end(upright));
    return true;
}

} // namespace platform

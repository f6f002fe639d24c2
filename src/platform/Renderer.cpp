/*
 * Walks the display tree into a list of batches of textured or coloured triangles, then plays that
 * list through SDL, reusing a composed picture of what stood still. render queues by way of
 * drawObject, drawBitmap and drawTriangles; _batch and _flush cut the vertices into batches where
 * the texture, the clip or the way of drawing changes, and _present picks how to show them. An
 * offscreen render takes the same path mid-frame but draws at once, told apart by _queueing.
 * Caches stamp their entries with _frame, and _sweep drops the stale ones only after the frame is
 * shown.
 */
#include "platform/Renderer.h"

#include "platform/DisplayObject.h"
#include "platform/ParallelFor.h"
#include "platform/RendererParts.h"
#include "platform/Sprite.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

namespace platform {

using namespace renderer;

namespace {

// SDL's software renderer overflows (and reads outside the texture) on a turned textured triangle when
// its area times the texture's longer side passes about 2^29; turned quads beyond this share are drawn
// in pieces.
constexpr double MAX_TURNED_PIECE = double(1 << 27);

// Limit for each side of a cached rendering in _drawCached; content reaching further right or down
// than this is cut off.
constexpr int MAX_OFFSCREEN_SIDE = 4096;
// SDL's software renderer samples a turned triangle with divisions at every pixel: turned quads are drawn
// upright by our own fixed-point loop and copied. Smaller ones are turned whole into an image of their
// own; bigger ones only as far as they show on the target.
constexpr double MAX_TURNED_IMAGE = 512.0 * 512.0;
constexpr uint64_t CACHE_FRAMES = 120; // an unused cached rendering is kept this many frames
constexpr int GROW_FRAMES = 10;        // frames more must stand still before the composed picture takes it in
// Images of at least this many pixels are looked at for transparency on several threads, in parts.
constexpr size_t MIN_PARALLEL_SCAN = 1024 * 1024, SCAN_PART = 256 * 1024, MAX_SCAN_THREADS = 4;

uint8_t unit(double value) {
    // Clamping first keeps a multiplier outside 0 to 1 from wrapping in the byte: 1.7 gives 255,
    // and 0.5 gives 127.5, rounded to 128.
    return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Vertex colours can only scale channels down; anything else needs the colours baked into the image.
bool vertexColourSuffices(const ColorTransform& c) {
    // Negative multipliers pass this test too; unit() then clamps them to 0.
    return c.redOffset == 0 && c.greenOffset == 0 && c.blueOffset == 0 && c.alphaOffset == 0 &&
           c.redMultiplier <= 1 && c.greenMultiplier <= 1 && c.blueMultiplier <= 1 && c.alphaMultiplier <= 1;
}

// Quarter turns and mirrors keep rectangles axis-aligned, so a clip rectangle can do the clipping.
bool keepsRectangles(const Matrix& m) {
    // The comparison is exact, so even a tiny leftover in one of the terms counts as a turn.
    return (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
}

// How far filters reach beyond the drawn pixels.
int filterReach(const std::vector<Filter>& filters) {
    // Filters run one after another on the same image, so their reaches add up. One blur of 8 by 4
    // at quality 2 reaches 8 / 2 * 2 = 8 pixels, and the spare pixel at the end makes it 9.
    double reach = 0;
    for (const Filter& filter : filters) {
        const auto blurReach = [](double bx, double by, int quality) {
            // The wider of the two blurs serves for both axes, and a quality below 1 counts as one
            // pass.
            return std::max(bx, by) / 2 * std::max(quality, 1);
        };
        if (const auto* blur = std::get_if<BlurFilter>(&filter))
            reach += blurReach(blur->blurX, blur->blurY, blur->quality);
        else if (const auto* glow = std::get_if<GlowFilter>(&filter))
            reach += blurReach(glow->blurX, glow->blurY, glow->quality);
        else if (const auto* shadow = std::get_if<DropShadowFilter>(&filter))
            reach += std::abs(shadow->distance) + blurReach(shadow->blurX, shadow->blurY, shadow->quality);
    }
    return int(std::ceil(reach)) + 1;
}

// Whether every pixel is opaque. Such images get textures without alpha: SDL's software blitter copies
// them without blending and fades them through its fast per-image alpha, several times faster.
bool everyPixelOpaque(const BitmapData& image) {
    // An image marked as having no alpha is taken at its word, without reading its pixels.
    if (!image.transparent()) return true;
    const uint32_t* p = image.pixels();
    if (!p) return false;
    const size_t n = size_t(image.width()) * size_t(image.height());
    constexpr size_t CHUNK = 4096;
    const auto opaqueFrom = [p](size_t first, size_t last, const std::atomic<bool>& seen) {
        // The flag is read once per chunk, not per pixel, so a find in one part soon stops the
        // others at little cost. Relaxed order is enough: seeing the flag late only means reading
        // some more pixels.
        for (size_t i = first; i < last && !seen.load(std::memory_order_relaxed); i += CHUNK) {
            uint32_t all = 0xFF000000;
            for (size_t j = i, end = std::min(last, i + CHUNK); j < end; ++j)
                all &= p[j];
            // ANDing the chunk together keeps the top byte at 0xFF only when each pixel has it
            // there; a single alpha of 0xFE leaves 0xFE.
            if ((all >> 24) != 0xFF) return false;
        }
        // A part that stopped early because of the flag also ends here, so true from one part says
        // nothing about the whole image; the flag decides.
        return true;
    };
    std::atomic<bool> transparentSeen{false};
    if (n < MIN_PARALLEL_SCAN) return opaqueFrom(0, n, transparentSeen);
    // A world picture's ten megabytes take a core a millisecond or more to read; several share them.
    const size_t parts = (n + SCAN_PART - 1) / SCAN_PART;
    // The part count is rounded up and the last part is cut at n: 1048577 pixels make 5 parts, the
    // fifth holding a single pixel.
    parallelFor(
        parts,
        [&](size_t part) {
            if (!opaqueFrom(part * SCAN_PART, std::min(n, (part + 1) * SCAN_PART), transparentSeen))
                transparentSeen = true;
        },
        MAX_SCAN_THREADS);
    // This relies on parallelFor returning only once each part has run; the parts also hold
    // references to locals of this function.
    return !transparentSeen;
}

// Drawing into a transparent target leaves premultiplied colours; images keep straight alpha.
void unpremultiply(BitmapData& image) {
    uint32_t* p = image.writablePixels();
    if (!p) return;
    for (size_t i = 0, n = size_t(image.width()) * size_t(image.height()); i < n; ++i) {
        const uint32_t a = p[i] >> 24;
        if (a == 0xFF) continue;
        if (a == 0) {
            // With alpha 0 there is no colour to recover and the division below would be by zero,
            // so the pixel becomes plain transparent black.
            p[i] = 0;
            continue;
        }
        const auto channel = [&](int shift) {
            // Adding a / 2 rounds to nearest: a channel of 64 under alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. The cap holds a channel that lies above its alpha: 130 under 128
            // would give 259.
            return std::min<uint32_t>(255, (((p[i] >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
        };
        p[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
}

// Where the corners of `dest` land through `toTarget` (top left, top right, bottom right, bottom left),
// on whole pixels when `snaps`.
void targetCorners(const Rectangle& dest, const Matrix& toTarget, bool snaps, float (&xs)[4],
                   float (&ys)[4]) {
    // The corner order is relied on elsewhere: 0 to 1 is the top side and 0 to 3 the left side in
    // scaledQuad, in the texture coordinates and in the splitting into pieces.
    xs[0] = float(toTarget.a * dest.x + toTarget.c * dest.y + toTarget.tx);
    xs[1] = float(toTarget.a * dest.right() + toTarget.c * dest.y + toTarget.tx);
    xs[2] = float(toTarget.a * dest.right() + toTarget.c * dest.bottom() + toTarget.tx);
    xs[3] = float(toTarget.a * dest.x + toTarget.c * dest.bottom() + toTarget.tx);
    ys[0] = float(toTarget.b * dest.x + toTarget.d * dest.y + toTarget.ty);
    ys[1] = float(toTarget.b * dest.right() + toTarget.d * dest.y + toTarget.ty);
    ys[2] = float(toTarget.b * dest.right() + toTarget.d * dest.bottom() + toTarget.ty);
    ys[3] = float(toTarget.b * dest.x + toTarget.d * dest.bottom() + toTarget.ty);
    // Each corner is rounded by itself, so two neighbours sharing an edge at 10.4 both put it on
    // 10 and leave no seam.
    if (snaps)
        for (int i = 0; i < 4; ++i)
            xs[i] = std::round(xs[i]), ys[i] = std::round(ys[i]);
}

// Whether a quad drawn upright from `source` to these corners is scaled.
bool scaledQuad(const Rectangle& source, const float (&xs)[4], const float (&ys)[4]) {
    // Only the top and left sides are compared, and with their sign, so this holds for upright,
    // unmirrored quads. A source 100 wide shown 100.4 wide counts as unscaled, 100.5 as scaled.
    return std::fabs(double(xs[1] - xs[0]) - source.width) >= 0.5 ||
           std::fabs(double(ys[3] - ys[0]) - source.height) >= 0.5;
}

// Whether a quad of these bounds is big enough to be drawn as a layer of the target's size.
bool drawnAsLayer(const DrawList::Clip& bounds) {
    // 600 by 500 is 300000 pixels and goes over the limit of 262144; exactly 512 by 512 does not.
    return double(bounds.x1 - bounds.x0) * double(bounds.y1 - bounds.y0) > MAX_TURNED_IMAGE;
}

// The whole pixels a quad's corners span.
DrawList::Clip pixelBounds(const float (&xs)[4], const float (&ys)[4]) {
    // Low edges round down and high edges up, so partly covered pixels are included: x from 10.2
    // to 19.5 becomes 10 to 20, with 20 itself outside.
    return {int(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]}))),
            int(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]}))),
            int(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]}))),
            int(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})))};
}

} // namespace

// Without a surface the SDL renderer stays the caller's. It must outlive this object, whose
// destructor still destroys textures made with it.
Renderer::Renderer(SDL_Renderer* target) : Renderer(target, nullptr) {}

Renderer::Renderer(SDL_Renderer* target, SDL_Surface* ownedSurface)
    : _renderer(target), _surface(ownedSurface) {
    SDL_RendererInfo info{};
    // Most of the special drawing paths below hang on this flag. If SDL cannot describe the
    // renderer, it counts as not being the software one.
    _snapsToPixels = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_version version;
    // This asks the library loaded at run time, not the headers compiled against, so the flag
    // below follows the SDL that really does the blending.
    SDL_GetVersion(&version);
    _blendsLikeSdl = _snapsToPixels && version.major == 2 && version.minor == 26;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Nothing owns the surface yet, so it has to be freed by hand here; once the Renderer
        // exists, its destructor does it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface));
}

Renderer::~Renderer() {
    // The worker may still be writing into a locked layer, so it is joined before any texture
    // goes.
    finishDrawingAhead();
    for (auto& [key, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (SDL_Texture* texture : _retired)
        SDL_DestroyTexture(texture);
    for (const TurnedLayer& layer : _turnedLayers)
        SDL_DestroyTexture(layer.texture.texture);
    if (_composite.texture) SDL_DestroyTexture(_composite.texture);
    for (const Scaled& scaled : _scaledQuads)
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
    for (const auto& [colour, tile] : _solidTiles)
        if (tile.texture) SDL_DestroyTexture(tile.texture);
    // Only the offscreen form owns its SDL renderer. The textures belong to that renderer and go
    // before it, and the surface it draws into goes after it.
    if (_surface) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
}

void Renderer::render(const DisplayObject& root, uint32_t background, const Matrix& view) {
    // A frame that shows the picture drawn ahead, or lets its layer go, waits for the worker there.
    if (_drawingAhead.valid() && _drawingAhead.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finishDrawingAhead();
    // Counted up before anything is drawn, so that stamps made in this frame differ from the last
    // frame's. _drawCached reads a stamp of 0 as never filled.
    ++_frame;
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(_renderer, &logicalWidth, &logicalHeight);
    if (logicalWidth > 0) {
        _targetWidth = logicalWidth, _targetHeight = logicalHeight;
    } else {
        // A scaled window draws in viewport units; culling by output pixels would cut the picture.
        SDL_Rect viewport;
        SDL_RenderGetViewport(_renderer, &viewport);
        _targetWidth = viewport.w, _targetHeight = viewport.h;
    }
    _makeSpareLayer();
    // After the swap at the end of the last frame this is the list from two frames back; the last
    // frame's stays in _previous for comparison.
    _queued.clear();
    _open.reset();
    _clip = std::nullopt;
    _queueing = true;
    // drawBitmap asks this when it fades an image without alpha: onto a target that is not opaque
    // the fade has to go into the texels.
    _opaqueTarget = (background >> 24) == 0xFF;
    // Ancestors of the root are not drawn, but their transforms count, so a node from inside a
    // tree lands where it would in the whole picture. Their colours and alpha are left out.
    const Matrix toTarget = Matrix(root.parent ? root.parent->concatenatedMatrix() : Matrix{}).concat(view);
    drawObject(root, toTarget, ColorTransform{});
    // The last batch is still open at this point and would otherwise be missing from the list.
    _flush();
    _drawPendingTurned();
    _queueing = false;
    _presenting = true;
    _present(_targetShape(background));
    _keepScaledCopies();
    _presenting = false;
    // This frame's list becomes the one the next frame is measured against; swapping exchanges the
    // two lists without copying them.
    std::swap(_queued, _previous);
    // Batches of this frame may have named these textures, so they could not go before the list
    // was played.
    for (SDL_Texture* texture : _retired)
        SDL_DestroyTexture(texture);
    _retired.clear();
    _sweep();
    _drawAhead(view);
}

Renderer::TargetShape Renderer::_targetShape(uint32_t background) const {
    TargetShape shape;
    SDL_RenderGetScale(_renderer, &shape.scaleX, &shape.scaleY);
    SDL_Rect view{};
    SDL_RenderGetViewport(_renderer, &view);
    shape.viewX = view.x, shape.viewY = view.y, shape.viewWidth = view.w, shape.viewHeight = view.h;
    // The viewport is in drawing units and the composite in output pixels: 800 units at a scale of
    // 1.5 need a texture 1200 wide.
    shape.width = int(std::lround(view.w * shape.scaleX));
    shape.height = int(std::lround(view.h * shape.scaleY));
    shape.background = background;
    return shape;
}

// Tries the ways to show the frame in turn: mend the kept composite where the picture changed,
// compose the whole frame anew once mending has been possible for a while, show a composite of the
// unchanged start and draw the rest over it, or draw everything directly.
void Renderer::_present(const TargetShape& shape) {
    // The clip may still be set from earlier drawing, and SDL keeps the colour set next for the
    // clears that follow here and in _compose.
    _applyClip(std::nullopt);
    SDL_SetRenderDrawColor(_renderer, (shape.background >> 16) & 0xFF, (shape.background >> 8) & 0xFF,
                           shape.background & 0xFF, shape.background >> 24);
    const bool kept = _composite.texture && _composite.shape == shape && !_composite.drawn.empty();
    if (kept)
        if (const std::optional<std::vector<Clip>> areas = _mendingAreas(_composite.drawn, shape)) {
            _mend(*areas);
            // Passing the end of the list leaves _play nothing to add, as the mended picture holds
            // the whole frame.
            _showComposite(shape, _queued.end());
            return;
        }
    // A frame that changes in small areas only, for a while, is composed whole and mended from then on.
    _composite.mendableFrames = _mendingAreas(_previous, shape) ? _composite.mendableFrames + 1 : 0;
    // One frame that could not be mended sets the count back to 0, so GROW_FRAMES of them must
    // come in a row. When composing fails, the ways below are still open.
    if (_composite.mendableFrames >= GROW_FRAMES && _compose(shape, _queued.end())) {
        _showComposite(shape, _queued.end());
        return;
    }

    // Two common starts are measured: `steady` is how far this frame repeats the last one,
    // `composed` how far it repeats what the composite holds.
    const DrawList::Position steady = _queued.commonStart(_previous);
    DrawList::Position composed = _queued.commonStart(_composite.drawn);
    // The composite is of use only when its whole list opens this frame's list. A difference
    // inside it would leave old pixels on show.
    const bool holds = kept && _queued.verticesBefore(composed) == _composite.drawn.vertices.size();
    if (holds && _queued.verticesBefore(steady) > _queued.verticesBefore(composed)) {
        // growTo keeps the shortest steady start seen during the wait, so what is taken in has
        // stood still throughout. With 600 vertices composed and steady starts of 1200, 900 and
        // 1200, it ends at 900.
        if (_composite.steadyFrames == 0 ||
            _queued.verticesBefore(steady) < _queued.verticesBefore(_composite.growTo))
            _composite.growTo = steady;
        if (++_composite.steadyFrames >= GROW_FRAMES && _compose(shape, _composite.growTo))
            composed = _composite.growTo;
    } else if (holds) {
        // Nothing beyond the composite repeated the last frame, so the wait before growing begins
        // again.
        _composite.steadyFrames = 0;
    } else if (_queued.verticesBefore(steady) == 0 || !_compose(shape, steady)) {
        // With no steady start, or no texture to compose into, the frame is drawn straight to the
        // target. Emptying the list marks the composite as unusable for the next frame.
        _composite.drawn.clear();
        // The clear is put off until _drawGeometry is about to draw; the call after _play covers a
        // frame in which nothing asked for it.
        _clearLater();
        _play(_queued, {});
        _clearNow();
        return;
    } else {
        // The composite has just been made anew from the steady start, so only what follows it is
        // left to draw.
        composed = steady;
    }
    _showComposite(shape, composed);
}

void Renderer::_showComposite(const TargetShape& shape, DrawList::Position composed) {
    ++_stats.compositeFrames;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    if (shape.width != outputWidth || shape.height != outputHeight) _clear(); // bars beside the picture
    _applyClip(std::nullopt);
    // The rectangle is in viewport units, which the render scale turns back into output pixels, so
    // the texture lands on the target at its own size.
    const SDL_FRect whole{0, 0, float(shape.viewWidth), float(shape.viewHeight)};
    // The composite replaces what was there, having its blend mode set to none, and so must come
    // before the rest of the list is drawn over it.
    SDL_RenderCopyF(_renderer, _composite.texture, nullptr, &whole);
    _play(_queued, composed);
}

// Fills with whatever draw colour is current, so the caller has to set it first. SDL clears the
// whole target, outside viewport and clip as well.
void Renderer::_clear() {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Draws the start of the list, up to `upTo`, into the composite and remembers it for later
// comparison. Returns false when there can be no such texture, and the caller must then draw
// another way.
bool Renderer::_compose(const TargetShape& shape, DrawList::Position upTo) {
    // Only a change of size calls for a new texture; a new background or scale is simply drawn
    // into the old one.
    if (_composite.texture &&
        (_composite.shape.width != shape.width || _composite.shape.height != shape.height)) {
        SDL_DestroyTexture(_composite.texture);
        _composite.texture = nullptr;
    }
    if (!_composite.texture) {
        if (!SDL_RenderTargetSupported(_renderer) || shape.width <= 0 || shape.height <= 0) return false;
        _composite.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               shape.width, shape.height);
        if (!_composite.texture) return false;
        // The background is drawn into the composite too, so showing it is a plain copy with
        // nothing to blend.
        SDL_SetTextureBlendMode(_composite.texture, SDL_BLENDMODE_NONE);
    }
    ++_stats.compositions;
    _composite.shape = shape;
    _composite.steadyFrames = _composite.mendableFrames = 0;
    // The composite keeps its own copy of the list, since _queued is swapped and cleared from
    // frame to frame.
    _composite.drawn.assignStart(_queued, upTo);
    SDL_SetRenderTarget(_renderer, _composite.texture);
    // A texture starts at scale 1 when it becomes the target, while the vertices are in the
    // viewport's units.
    SDL_RenderSetScale(_renderer, shape.scaleX, shape.scaleY);
    _clear(); // the draw colour is still the background's
    _play(_composite.drawn, {});
    SDL_SetRenderTarget(_renderer, nullptr); // back to the target's own viewport, scale and clip
    return true;
}

void Renderer::_play(const DrawList& list, DrawList::Position from, const std::optional<Clip>& area) {
    // SDL's clip is taken to match _clip on entry. From there it is set only where it changes from
    // batch to batch, and put back at the end.
    std::optional<Clip> applied = _clip;
    for (size_t i = from.batch; i < list.batches.size(); ++i) {
        const DrawList::Batch& batch = list.batches[i];
        // Only the first batch can be entered part way: when the composite ends inside a batch,
        // just its remaining vertices are drawn.
        const size_t skipped = i == from.batch ? from.vertex : 0;
        std::optional<Clip> clip = batch.clip;
        if (area) {
            // A batch without a clip of its own takes the area as its clip; otherwise both must
            // hold, and a batch that misses the area is skipped.
            clip = clip ? clip->intersection(*area) : *area;
            if (clip->empty()) continue;
        }
        if (clip != applied) _applyClip(applied = clip);
        _drawBatch(batch, &list.vertices[batch.first + skipped], batch.count - skipped);
    }
    if (applied != _clip) _applyClip(_clip);
}

void Renderer::_drawBatch(const DrawList::Batch& batch, const DrawList::Vertex* vertices, size_t count) {
    if (!batch.texture) {
        _drawColoured(vertices, count);
        return;
    }
    if (batch.fadesTexels) {
        // _batch lets no second quad join such a batch, so the count is either one quad or, when
        // the composite already holds it, nothing.
        if (count == QUAD) _drawFadedTexels(batch, vertices);
        return;
    }
    SDL_Texture* texture = batch.texture;
    bool smoothing = batch.smoothing;
    DrawList::Vertex upright[QUAD];
    // Only a batch of a single quad is tried for a copy scaled beforehand. Such a copy brings its
    // own vertices and must not be smoothed a second time.
    if (count == QUAD) {
        if (SDL_Texture* copy = _scaledCopy(batch, vertices, upright))
            texture = copy, vertices = upright, smoothing = false;
        else if (_blendsUnfaded(batch, vertices))
            return;
    }
    // Batches with different smoothing can share a texture, so the mode is set before each draw.
    SDL_SetTextureScaleMode(texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    // The batch's opaqueTexels speaks only for its own texture; for a scaled copy put in its place
    // the pixel format has to tell.
    const bool opaque = format == OPAQUE_FORMAT || (batch.opaqueTexels && texture == batch.texture);
    if (!opaque) {
        _drawGeometry(texture, vertices, count);
        return;
    }
    // Opaque texels at full alpha need no blending; faded, they blend by their quads' alpha.
    for (size_t first = 0; first < count;) {
        // Quads that are alike in being full or faded go to SDL in one call: alphas of 255, 255,
        // 128, 255 make three runs. Looking at one vertex per quad works because the corners of a
        // quad share their alpha.
        const bool full = vertices[first].a == 255;
        if (!full && first + QUAD <= count && _fadesCopyIntoTarget(batch, texture, vertices + first)) {
            first += QUAD;
            continue;
        }
        size_t end = first + QUAD;
        while (end < count && (vertices[end].a == 255) == full)
            end += QUAD;
        // Steps of a whole quad could run past a count that is not a multiple of QUAD.
        end = std::min(end, count);
        SDL_SetTextureBlendMode(texture, full ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        _drawGeometry(texture, vertices + first, end - first);
        first = end;
    }
    // Later batches with transparency do not set the blend mode themselves, so the texture gets
    // back the mode it had when it was made.
    if (format != OPAQUE_FORMAT) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void Renderer::_drawGeometry(SDL_Texture* texture, const DrawList::Vertex* vertices, size_t count) {
    if (count == 0) return;
    // A clear that was put off has to come before the first triangle, or it would wipe it out.
    _clearNow();
    constexpr int stride = sizeof(DrawList::Vertex);
    // SDL steps through one interleaved array, so in Vertex x and y, then r, g, b, a in
    // SDL_Color's order, and u and v must each stay side by side. Without indices, every three
    // vertices make a triangle.
    SDL_RenderGeometryRaw(_renderer, texture, &vertices->x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices->r), stride, &vertices->u, stride,
                          int(count), nullptr, 0, 0);
}

std::shared_ptr<BitmapData> Renderer::readPixels() {
    _flush();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    auto image = std::make_shared<BitmapData>(width, height);
    // A target without pixels gives an empty image, not a null pointer.
    if (width > 0 && height > 0) {
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->writablePixels(),
                             width * 4);
        unpremultiply(*image);
    }
    return image;
}

void Renderer::drawObject(const DisplayObject& node, const Matrix& parentToTarget,
                          const ColorTransform& parentColor) {
    if (!node.visible) return;
    ColorTransform own = node.colorTransform;
    own.alphaMultiplier *= node.alpha;
    ColorTransform color = parentColor;
    color.concat(own);
    // With no positive multiplier or offset left, nothing in the subtree can show, so its children
    // are not walked.
    if (color.alphaMultiplier <= 0 && color.alphaOffset <= 0) return;
    // Filters work on a finished picture, so any node with them is drawn into an image first;
    // cacheAsBitmap counts for sprites only.
    const bool cachesSubtree =
        !node.filters.empty() || (node.cacheAsBitmap && dynamic_cast<const Sprite*>(&node));
    const Matrix frameToTarget = Matrix(node.transform()).concat(parentToTarget);
    // A clip rectangle cannot follow a turned scroll window. Such a node is drawn upright into an
    // image, cut there, and the image is turned as a whole.
    if (cachesSubtree || (node.scrollRect && !keepsRectangles(frameToTarget))) {
        _drawCached(node, frameToTarget, color);
        return;
    }
    const Matrix contentToTarget = Matrix(node.contentTransform()).concat(parentToTarget);
    if (node.scrollRect)
        _drawClipped(node, frameToTarget, contentToTarget, color);
    else
        node._drawContent(*this, contentToTarget, color);
}

void Renderer::_drawClipped(const DisplayObject& node, const Matrix& frameToTarget,
                            const Matrix& contentToTarget, const ColorTransform& color) {
    const Rectangle area =
        transformRect(frameToTarget, {0, 0, node.scrollRect->width, node.scrollRect->height});
    // Edges go to the nearest whole pixel, as snapped quads do: 10.4 to 50.6 becomes 10 to 51.
    Clip clip{int(std::lround(area.x)), int(std::lround(area.y)), int(std::lround(area.right())),
              int(std::lround(area.bottom()))};
    // A window inside another can only narrow it, and when nothing is left the content is skipped.
    if (_clip) clip = clip.intersection(*_clip);
    if (clip.empty()) return;
    const std::optional<Clip> outer = _clip;
    _setClip(clip);
    node._drawContent(*this, contentToTarget, color);
    _setClip(outer);
}

void Renderer::_setClip(const std::optional<Clip>& clip) {
    // The open batch was started under the old clip and has to be closed before _clip changes.
    _flush();
    _clip = clip;
    // While queueing, the clip is only noted in each new batch and _play sets it later; an
    // offscreen render draws at once and needs it in SDL now.
    if (!_queueing) _applyClip(clip);
}

void Renderer::_applyClip(const std::optional<Clip>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void Renderer::_drawCached(const DisplayObject& node, const Matrix& frameToTarget,
                           const ColorTransform& color) {
    Cached& entry = _cached[&node];
    const auto owner = node.weak_from_this();
    // The address may have passed to another node, and then the entry starts afresh. A node that
    // no shared_ptr owns fails this test each time, so it is rendered again on each call.
    if (entry.lastFrame && entry.node.lock().get() != &node) entry = Cached{};
    DisplayState state;
    node._appendContentState(state);
    if (entry.lastFrame == 0 || !(entry.state == state)) {
        entry.node = owner;
        entry.state = std::move(state);
        entry.image = nullptr;
        Matrix contentToFrame;
        // Moves the scroll window's top left corner to the origin of the frame.
        if (node.scrollRect) contentToFrame.translate(-node.scrollRect->x, -node.scrollRect->y);
        const std::optional<Rectangle> bounds = node._boundsThrough(contentToFrame);
        if (bounds && !bounds->isEmpty()) {
            const int reach = node.filters.empty() ? 0 : filterReach(node.filters);
            // The image starts on a whole pixel with room for the filters: content from -3.2 to
            // 20.5 with a reach of 9 starts at -4 - 9 = -13 and is 21 + 9 + 13 = 43 wide.
            const double left = std::floor(bounds->x) - reach, top = std::floor(bounds->y) - reach;
            const int width = std::min(int(std::ceil(bounds->right()) + reach - left), MAX_OFFSCREEN_SIDE);
            const int height = std::min(int(std::ceil(bounds->bottom()) + reach - top), MAX_OFFSCREEN_SIDE);
            std::optional<Clip> window;
            // The frame's origin lies at (-left, -top) in the image. Content is cut to the window
            // before filters are applied, so a glow can still spread past the window's edge.
            if (node.scrollRect)
                window = Clip{int(-left), int(-top), int(-left + node.scrollRect->width),
                              int(-top + node.scrollRect->height)};
            entry.image =
                _renderOffscreen(width, height, node, Matrix(contentToFrame).translate(-left, -top), window);
            if (entry.image) {
                for (const Filter& filter : node.filters)
                    entry.image->applyFilter(filter);
                entry.originX = left;
                entry.originY = top;
            }
        }
    }
    // Stamped even when there is no image, so empty content or a failed rendering is not tried
    // again until the state changes.
    entry.lastFrame = _frame;
    if (!entry.image) return;
    const Rectangle dest{entry.originX, entry.originY, double(entry.image->width()),
                         double(entry.image->height())};
    // The colour goes on here and not into the cached image, so a node that only fades or changes
    // tint keeps its rendering.
    drawBitmap(entry.image, entry.image->rect(), dest, frameToTarget, color, false);
}

// Draws the content into a temporary target and reads it back. It can be called while a frame is
// being queued, or from within another offscreen render, so everything it changes is saved first
// and restored after.
std::shared_ptr<BitmapData> Renderer::_renderOffscreen(int width, int height, const DisplayObject& node,
                                                       const Matrix& contentToImage,
                                                       const std::optional<Clip>& clip) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* target =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return nullptr;
    // What is open belongs to the outer drawing and has to go there while the old target and
    // _queueing still hold.
    _flush();
    const bool queueing = _queueing;
    _queueing = false; // drawn into the image now, not with the frame
    const bool opaqueTarget = _opaqueTarget;
    // The image starts out fully transparent, so fades drawn into it must keep its alpha right
    // whatever the frame's background is.
    _opaqueTarget = false;
    ++_stats.offscreenRenders;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(_renderer);
    const std::optional<Clip> previousClip = _clip;
    const int previousWidth = _targetWidth, previousHeight = _targetHeight;

    SDL_SetRenderTarget(_renderer, target);
    _targetWidth = width;
    _targetHeight = height;
    _setClip(std::nullopt);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _setClip(clip);
    node._drawContent(*this, contentToImage, ColorTransform{});
    // The last batch is still open; without this it would be missing from the pixels read next.
    _flush();
    auto image = std::make_shared<BitmapData>(width, height);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->writablePixels(), width * 4);
    unpremultiply(*image);

    SDL_SetRenderTarget(_renderer, previousTarget);
    _targetWidth = previousWidth;
    _targetHeight = previousHeight;
    // Restored before the clip, since _setClip looks at it to decide whether SDL has to be told.
    _queueing = queueing;
    _opaqueTarget = opaqueTarget;
    _clip = std::nullopt;
    // Inside another offscreen render this gives SDL the clip again, which it dropped with the
    // change of target.
    _setClip(previousClip);
    SDL_DestroyTexture(target);
    return image;
}

Renderer::Texture& Renderer::_textureEntry(const std::shared_ptr<BitmapData>& image) {
    Texture& entry = _textures[image.get()];
    const bool known = entry.serial != 0;
    // Looking for transparency may mean reading the whole image, so the answer is kept until the
    // image's version changes.
    const bool opaque =
        known && entry.opaqueVersion == image->version() ? entry.opaque : everyPixelOpaque(*image);
    // The address may belong to a new image once the old one is gone.
    if (known && (entry.image.lock() != image || entry.width != image->width() ||
                  entry.height != image->height() || entry.opaque != opaque)) {
        if (entry.texture) _retired.push_back(entry.texture); // queued batches may still name it
        // A change between opaque and transparent comes here as well, because the texture's pixel
        // format depends on it.
        entry = Texture{};
    }
    if (!entry.serial) {
        entry.image = image;
        entry.serial = _nextSerial++;
        entry.width = image->width();
        entry.height = image->height();
        entry.version = image->version() + 1; // nothing uploaded yet
    }
    entry.opaque = opaque;
    entry.opaqueVersion = image->version();
    return entry;
}

Renderer::Texture* Renderer::_texture(const std::shared_ptr<BitmapData>& image, bool uploads) {
    Texture& entry = _textureEntry(image);
    entry.lastUsed = _frame;
    if (!entry.texture) {
        // Made again after it went, it keeps its serial: copies scaled from it still show its pixels.
        entry.texture =
            SDL_CreateTexture(_renderer, entry.opaque ? OPAQUE_FORMAT : Uint32(SDL_PIXELFORMAT_ARGB8888),
                              SDL_TEXTUREACCESS_STATIC, image->width(), image->height());
        if (!entry.texture) {
            // Dropping the entry lets the next use start clean instead of finding one without a
            // texture.
            _textures.erase(image.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.version = image->version() + 1; // forces the upload
    }
    // With `uploads` off the entry is marked as current without any pixels being copied into the
    // texture.
    if (!uploads) entry.version = image->version();
    if (entry.version != image->version()) {
        // In an offscreen render the open batch is drawn here, while the texture still has the
        // pixels it was meant to show.
        if (_open && entry.texture == _open->texture) _flush();
        SDL_UpdateTexture(entry.texture, nullptr, image->pixels(), image->width() * 4);
        entry.version = image->version();
        ++_stats.textureUploads;
    }
    return &entry;
}

bool Renderer::_drawsScaledLayer(const UprightQuad& quad, const Clip& bounds, uint8_t alpha) {
    // SDL scales a big picture smoothly, or faded, on one core for tens of milliseconds: a picture
    // without transparency so scaled is drawn upright by our own loop, on several cores. Its nearest
    // pixels at full alpha SDL copies fast enough, unless a layer holds them already.
    const auto image = quad.source.lock();
    // Opacity is asked last, since for a changed image it may take a scan of all its pixels.
    return (quad.smoothing || alpha < 255 || _keepsLayer(quad, bounds)) && image && _opaque(image);
}

bool Renderer::_opaque(const std::shared_ptr<BitmapData>& image) {
    return _textureEntry(image).opaque;
}

const std::shared_ptr<BitmapData>& Renderer::_baked(const std::shared_ptr<BitmapData>& image,
                                                    const ColorTransform& color) {
    auto [first, last] = _bakes.equal_range(image.get());
    for (auto it = first; it != last; ++it) {
        Bake& bake = it->second;
        // One image can have several bakes, one per colour. The version rejects a bake of older
        // pixels, and the weak pointer one left by another image at the same address.
        if (bake.color == color && bake.version == image->version() && bake.source.lock() == image) {
            bake.lastFrame = _frame;
            return bake.image;
        }
    }
    std::shared_ptr<BitmapData> copy = image->clone();
    copy->colorTransform(copy->rect(), color);
    ++_stats.colourBakes;
    auto inserted =
        _bakes.emplace(image.get(), Bake{image, image->version(), color, std::move(copy), _frame});
    // The reference points into _bakes. drawBitmap holds on to it while it may bake a second time,
    // so the container must not move its elements when it grows.
    return inserted->second.image;
}

void Renderer::drawBitmap(const std::shared_ptr<BitmapData>& image, const Rectangle& source,
                          const Rectangle& dest, const Matrix& toTarget, const ColorTransform& color,
                          bool smoothing) {
    if (!image || image->width() == 0 || image->height() == 0) return;
    float xs[4], ys[4];
    targetCorners(dest, toTarget, _snapsToPixels && keepsRectangles(toTarget), xs, ys);
    if (!_visible(xs, ys)) return;

    // Points to whichever image stands in for the original from here on: a bake, a faded bake or a
    // turned copy.
    const std::shared_ptr<BitmapData>* drawn = &image;
    uint8_t r = unit(color.redMultiplier), g = unit(color.greenMultiplier), b = unit(color.blueMultiplier);
    uint8_t a = unit(color.alphaMultiplier);
    if (!vertexColourSuffices(color)) {
        // Alpha stays on the vertices when it only scales, so fading a tinted image bakes nothing new.
        ColorTransform baked = color;
        const bool alphaOnVertices = color.alphaOffset == 0 && color.alphaMultiplier <= 1;
        if (alphaOnVertices)
            baked.alphaMultiplier = 1;
        else
            a = 255;
        drawn = &_baked(image, baked);
        // The colour is in the baked pixels now, and the vertices must not apply it again.
        r = g = b = 255;
    }
    if (a == 0) return;
    const bool turned = toTarget.b != 0 || toTarget.c != 0, mirrored = toTarget.a < 0 || toTarget.d < 0;
    // scaledQuad compares signed lengths, so turned and mirrored quads are sorted out first.
    const bool scaled = !turned && !mirrored && scaledQuad(source, xs, ys);
    bool fadesTexels = false;
    if (a < 255) {
        // The fade goes into the texels: for an image without alpha onto a target that keeps its alpha
        // (SDL fades it as if the target had none), and for one with alpha scaled up well beyond its own
        // pixels (SDL fades images with alpha pixel by pixel, slowly). Our own loop folds it in as it
        // blends where it can; otherwise it goes into a copy of the image.
        const double shown = _visiblePixels(xs, ys);
        // Only pixels that can be seen count. An image of 100 by 100 has to show more than 20000
        // of them, and at least MIN_SCALED_COPY, to be worth it.
        const bool fadesManyPixels =
            _snapsToPixels && shown >= MIN_SCALED_COPY && shown > 2 * source.width * source.height;
        if (_opaque(*drawn) ? !_opaqueTarget : fadesManyPixels) {
            fadesTexels = !_opaque(*drawn) && _foldsFade(scaled, smoothing, r, g, b);
            if (!fadesTexels) {
                ColorTransform fade;
                // Taken from the rounded byte and not from the multiplier, so close fades share
                // one bake: 0.500 and 0.501 both give 128.
                fade.alphaMultiplier = a / 255.0;
                drawn = &_baked(*drawn, fade);
                a = 255;
            }
        }
    }
    Rectangle drawnSource = source;
    if (_snapsToPixels && (turned || mirrored || scaled) && source.width > 0 && source.height > 0) {
        const UprightQuad quad{
            *drawn,   (*drawn)->version(), source, {xs[0], xs[1], xs[2], xs[3]}, {ys[0], ys[1], ys[2], ys[3]},
            smoothing};
        const Clip bounds = pixelBounds(xs, ys);
        const bool small = !drawnAsLayer(bounds);
        if (small && turned) {
            // The turned image covers the whole-pixel bounds, so the quad becomes an upright
            // rectangle with those edges. Without one the quad goes on as it was, for SDL to turn.
            if (const Turned* upright = _turned(quad, *drawn, bounds)) {
                drawn = &upright->image;
                drawnSource = upright->image->rect();
                xs[0] = xs[3] = float(bounds.x0), xs[1] = xs[2] = float(bounds.x1);
                ys[0] = ys[1] = float(bounds.y0), ys[2] = ys[3] = float(bounds.y1);
            }
        } else if (!small && (!scaled || _drawsScaledLayer(quad, bounds, a))) {
            if (const TurnedLayer* layer = _turnedLayer(quad, **drawn, bounds, scaled)) {
                // The layer holds the finished pixels, so only its pieces are queued and the rest
                // of this function is skipped.
                _queuePieces(*layer, smoothing, r, g, b, a);
                return;
            }
        }
    }
    const float w = float((*drawn)->width()), h = float((*drawn)->height());
    // Texture coordinates run from 0 to 1 over the whole image: a source starting at 32 in an
    // image 128 wide gives u0 = 0.25.
    const float u0 = float(drawnSource.x) / w, u1 = float(drawnSource.right()) / w;
    const float v0 = float(drawnSource.y) / h, v1 = float(drawnSource.bottom()) / h;
    const DrawList::Vertex corners[4] = {{xs[0], ys[0], r, g, b, a, u0, v0},
                                         {xs[1], ys[1], r, g, b, a, u1, v0},
                                         {xs[2], ys[2], r, g, b, a, u1, v1},
                                         {xs[3], ys[3], r, g, b, a, u0, v1}};
    // A true result means the quad has been queued already and the image's own texture is not
    // needed.
    if (!fadesTexels && _queueScaledCopy(_textureEntry(*drawn), (*drawn)->version(), smoothing, corners))
        return;
    const Texture* texture = _texture(*drawn);
    if (!texture) return;
    _batch(texture, smoothing, false, fadesTexels);
    const bool axisAligned = ys[0] == ys[1] && xs[0] == xs[3];
    const double area =
        std::fabs(double(xs[1] - xs[0]) * (ys[3] - ys[0]) - double(ys[1] - ys[0]) * (xs[3] - xs[0]));
    const double share = area * std::max(w, h);
    // Pieces are counted per side. A turned 1024 by 1024 quad from a texture as big has a share of
    // 2^30, 8 times the limit; the root 2.83 rounds up to 3, and each of the 9 pieces stays below
    // the limit.
    const int pieces = axisAligned ? 1 : std::max(1, int(std::ceil(std::sqrt(share / MAX_TURNED_PIECE))));
    if (pieces == 1) {
        appendQuad(_queued.vertices, corners);
        return;
    }
    // The quad is a parallelogram: a point at (s, t) of its sides is corner 0 plus s along side 0-1 and t
    // along side 0-3, for the texture as for the screen.
    const auto at = [&](int i, int j) {
        // Neighbouring pieces compute their shared corner from the same i and j, so it comes out
        // identical and no crack opens.
        const float s = float(i) / float(pieces), t = float(j) / float(pieces);
        DrawList::Vertex v = corners[0];
        v.x += (corners[1].x - corners[0].x) * s + (corners[3].x - corners[0].x) * t;
        v.y += (corners[1].y - corners[0].y) * s + (corners[3].y - corners[0].y) * t;
        v.u += (corners[1].u - corners[0].u) * s + (corners[3].u - corners[0].u) * t;
        v.v += (corners[1].v - corners[0].v) * s + (corners[3].v - corners[0].v) * t;
        return v;
    };
    for (int j = 0; j < pieces; ++j)
        for (int i = 0; i < pieces; ++i) {
            const DrawList::Vertex piece[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            appendQuad(_queued.vertices, piece);
        }
}

void Renderer::drawAhead(const std::shared_ptr<BitmapData>& image, const Matrix& toStage, bool smoothing) {
    // A single request is kept, and a newer one replaces it. Asked for after frame 10, it is held
    // back at the end of frame 11 and can start at the end of frame 12.
    if (_snapsToPixels && image) _ahead = Ahead{image, toStage, smoothing, _frame + 1};
}

void Renderer::_drawAhead(const Matrix& view) {
    if (!_ahead || _frame <= _ahead->after || _drawingAhead.valid()) return;
    const std::shared_ptr<BitmapData> image = _ahead->image.lock();
    const Matrix toTarget = Matrix(_ahead->toStage).concat(view);
    // Only what drawBitmap would draw as an opaque layer, as it would: upright, scaled and big.
    if (!image || image->width() == 0 || image->height() == 0 || toTarget.b != 0 || toTarget.c != 0 ||
        toTarget.a <= 0 || toTarget.d <= 0 || !_opaque(image)) {
        // The request is dropped whenever it cannot help, so that it is not checked again each
        // frame.
        _ahead.reset();
        return;
    }
    float xs[4], ys[4];
    targetCorners(image->rect(), toTarget, true, xs, ys);
    const UprightQuad quad{image,
                           image->version(),
                           image->rect(),
                           {xs[0], xs[1], xs[2], xs[3]},
                           {ys[0], ys[1], ys[2], ys[3]},
                           _ahead->smoothing};
    const Clip bounds = pixelBounds(xs, ys);
    if (!_visible(xs, ys) || !scaledQuad(image->rect(), xs, ys) || !drawnAsLayer(bounds) ||
        _keepsLayer(quad, bounds)) {
        _ahead.reset();
        return;
    }
    // Making a layer and drawing into it take a few milliseconds each: one frame each.
    if (_layerMadeIn == _frame) return;
    if (!_hasSpareLayer()) {
        // With a spare layer on its way the request stays for a later frame; if none can be had,
        // it is given up.
        if (!_keepSpareLayer()) _ahead.reset();
        return;
    }
    _ahead.reset();
    const Clip box = _layerBox(bounds);
    TurnedLayer* layer = _freeLayer(box, true);
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    if (!layer || SDL_LockTexture(layer->texture.texture, &rect, &pixels, &pitch) != 0) return;
    // Nothing draws from the layer, nor changes the picture, before the worker is joined.
    _lockedAhead = layer->texture.texture;
    // The worker holds its own share of the image and copies of the other values, so the image
    // lives on if its owner lets go. The pixel pointer is good only until the texture is unlocked.
    _drawingAhead = std::async(std::launch::async, [quad, image, pixels, pitch, box] {
        _drawUpright(quad, *image, static_cast<uint32_t*>(pixels), pitch / 4, box, false);
    });
    // Recorded as drawn although the worker has only begun, so whoever uses the layer has to call
    // finishDrawingAhead first.
    _layerDrawn(*layer, quad, box);
    layer->drawnAhead = true;
    // No frame has used the layer yet, and _sweep would drop it at once without this.
    layer->keptUntil = _frame + SPARE_LAYER_FRAMES;
}

void Renderer::finishDrawingAhead() {
    if (!_drawingAhead.valid()) return;
    _drawingAhead.wait();
    // Unlocking comes after the wait, because the worker writes until then, and before get(),
    // which may throw and would leave the texture locked.
    SDL_UnlockTexture(std::exchange(_lockedAhead, nullptr));
    _drawingAhead.get(); // what went wrong on the worker, if anything
}

void Renderer::drawTriangles(const std::vector<Graphics::Vertex>& triangles, const Matrix& toTarget,
                             const ColorTransform& color) {
    _batch(nullptr, false);
    const bool snaps = _snapsToPixels && keepsRectangles(toTarget);
    for (const Graphics::Vertex& v : triangles) {
        // Colours are worked out for each vertex, offsets included, so nothing has to be baked as
        // it is for images.
        const uint32_t argb = color.apply(v.argb);
        Point p = toTarget.transformPoint({v.x, v.y});
        if (snaps) p = {std::round(p.x), std::round(p.y)};
        _queued.vertices.push_back({float(p.x), float(p.y), uint8_t(argb >> 16), uint8_t(argb >> 8),
                                    uint8_t(argb), uint8_t(argb >> 24), 0, 0});
    }
}

double Renderer::_visiblePixels(const float (&xs)[4], const float (&ys)[4]) const {
    const float left = std::min({xs[0], xs[1], xs[2], xs[3]}), right = std::max({xs[0], xs[1], xs[2], xs[3]});
    const float top = std::min({ys[0], ys[1], ys[2], ys[3]}), bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
    const Clip area = _drawArea(_clip);
    // Measures the overlap of the quad's bounding box with the drawing area: x from 700 to 1000
    // against an area ending at 800 counts 100. A turned quad is therefore overestimated.
    const double width = std::min(right, float(area.x1)) - std::max(left, float(area.x0));
    const double height = std::min(bottom, float(area.y1)) - std::max(top, float(area.y0));
    return width > 0 && height > 0 ? width * height : 0;
}

bool Renderer::_visible(const float (&xs)[4], const float (&ys)[4]) const {
    const float left = std::min({xs[0], xs[1], xs[2], xs[3]}), right = std::max({xs[0], xs[1], xs[2], xs[3]});
    const float top = std::min({ys[0], ys[1], ys[2], ys[3]}), bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
    const Clip area = _drawArea(_clip);
    // Touching the edge does not count as visible. The test uses the bounding box, so a turned
    // quad may pass without showing a pixel.
    return right > float(area.x0) && left < float(area.x1) && bottom > float(area.y0) && top < float(area.y1);
}

void Renderer::_batch(const Texture* texture, bool smoothing, bool opaqueTexels, bool fadesTexels) {
    SDL_Texture* sdlTexture = texture ? texture->texture : nullptr;
    // Coloured triangles join whatever their smoothing, as there is no texture to sample. A clip
    // is not compared here, because _setClip has already closed the batch.
    if (_open && _open->texture == sdlTexture && (smoothing == _open->smoothing || !sdlTexture) &&
        opaqueTexels == _open->opaqueTexels && !fadesTexels && !_open->fadesTexels)
        return;
    _flush();
    DrawList::Batch batch;
    batch.texture = sdlTexture;
    // SDL may give a new texture the address of an old one, so serial and version go along to tell
    // apart lists that name the same pointer.
    if (texture) batch.textureSerial = texture->serial, batch.textureVersion = texture->version;
    batch.smoothing = smoothing;
    batch.opaqueTexels = opaqueTexels;
    batch.fadesTexels = fadesTexels;
    batch.clip = _clip;
    // The caller must append its vertices right after this; _flush takes everything from here to
    // the end of the list as the batch.
    batch.first = _queued.vertices.size();
    _open = batch;
}

void Renderer::_flush() {
    if (!_open) return;
    DrawList::Batch batch = *_open;
    _open.reset();
    batch.count = _queued.vertices.size() - batch.first;
    if (batch.count == 0) return;
    if (_queueing) {
        _queued.batches.push_back(batch);
        return;
    }
    // An offscreen render draws at once (its clip is set already), then forgets what it drew.
    _drawBatch(batch, &_queued.vertices[batch.first], batch.count);
    // Vertices queued for the frame before the offscreen render lie in front of batch.first and
    // stay untouched.
    _queued.vertices.resize(batch.first);
}

void Renderer::_sweep() {
    std::erase_if(_textures, [](auto& item) {
        if (!item.second.image.expired()) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
    // With the software renderer a texture doubles its image's pixels; a big one unused for a while goes.
    if (_snapsToPixels)
        for (auto& [image, entry] : _textures)
            if (entry.texture && entry.lastUsed + IDLE_TEXTURE_FRAMES < _frame &&
                double(entry.width) * entry.height >= MIN_SCALED_COPY) {
                SDL_DestroyTexture(entry.texture);
                entry.texture = nullptr;
                ++_stats.texturesLetGo;
            }
    std::erase_if(_bakes, [this](const auto& item) { return item.second.lastFrame != _frame; });
    std::erase_if(_turnedQuads, [this](const auto& item) { return item.second.lastFrame != _frame; });
    // An opaque layer of the target's size that goes unused stays a while as the spare the next one takes.
    bool spareKept = _hasSpareLayer();
    std::erase_if(_turnedLayers, [&](TurnedLayer& layer) {
        // A layer lives on if this frame used it or if it has been promised more time, as spares
        // and layers drawn ahead are.
        if (layer.lastFrame == _frame || layer.keptUntil >= _frame) return false;
        // Only a layer that has just gone unused, last drawn one frame ago, can become the spare,
        // and only when there is none yet.
        if (!spareKept && layer.lastFrame + 1 == _frame && _sparesWell(layer.texture)) {
            layer.keptUntil = _frame + SPARE_LAYER_FRAMES;
            spareKept = true;
            return false;
        }
        // The worker may still be writing into this layer, so it is joined and the texture
        // unlocked before it is destroyed.
        if (layer.texture.texture == _lockedAhead) finishDrawingAhead();
        SDL_DestroyTexture(layer.texture.texture);
        return true;
    });
    std::erase_if(_solidTiles, [this](const auto& item) {
        if (item.second.lastFrame == _frame) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
    std::erase_if(_scaledQuads, [this](const Scaled& scaled) {
        if (scaled.lastPlayed + 1 >= _frame) return false; // drawn in this frame or the one before
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
        return true;
    });
    std::erase_if(_cached, [this](const auto& item) {
        // Renderings outlast short absences of their node, but go at once when the node itself is
        // gone.
        return item.second.lastFrame + CACHE_FRAMES < _frame || item.second.node.expired();
    });
}

// Adds up width times height times 4 for the textures held, whatever their real format. Retired
// textures waiting for the end of the frame are left out.
size_t Renderer::textureBytes() const {
    const auto bytes = [](SDL_Texture* texture) -> size_t {
        int width = 0, height = 0;
        if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return 0;
        return size_t(width) * size_t(height) * 4;
    };
    size_t total = bytes(_composite.texture);
    for (const auto& [image, entry] : _textures)
        total += bytes(entry.texture);
    for (const Scaled& scaled : _scaledQuads)
        total += bytes(scaled.texture);
    for (const TurnedLayer& layer : _turnedLayers)
        total += bytes(layer.texture.texture);
    for (const auto& [colour, tile] : _solidTiles)
        total += bytes(tile.texture);
    return total;
}

std::shared_ptr<BitmapData> renderToBitmap(const DisplayObject& root, int width, int height,
                                           uint32_t background) {
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(width, height);
    if (!renderer) return nullptr;
    renderer->render(root, background);
    // The image is a copy in memory of its own, so it outlives the renderer, which goes with its
    // surface on return.
    return renderer->readPixels();
}

} // namespace platform

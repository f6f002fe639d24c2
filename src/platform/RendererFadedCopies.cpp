// Faded copies of textures without alpha and faded rectangles of one colour (a world picture fading in,
// the screen fading to a colour): blended straight into the software renderer's target by our own loop,
// on several cores, where SDL would copy them one to one on one.

#include "platform/FadedCopy.h"
#include "platform/Renderer.h"
#include "platform/RendererParts.h"

#include <SDL.h>
#include <utility>

namespace platform {

using namespace renderer;

namespace {

// Smaller copies stay with SDL: its blit does them as fast, and finding their texels costs a search.
constexpr double MIN_FADED_COPY = 128.0 * 128.0;

// Whether SDL takes the quad for a rectangle copied from one of the texture: upright, its two triangles
// sharing the diagonal from corner 0 to 2 in the order quads are queued, the texels running along, one
// colour.
bool copiedRectangle(const DrawList::Vertex* v) {
    const DrawList::Vertex &first = v[0], &last = v[2];
    const auto at = [&](const DrawList::Vertex& p, const DrawList::Vertex& across,
                        const DrawList::Vertex& down) {
        return p.x == across.x && p.u == across.u && p.y == down.y && p.v == down.v && p.r == first.r &&
               p.g == first.g && p.b == first.b && p.a == first.a;
    };
    return first.x < last.x && first.y < last.y && first.u < last.u && first.v < last.v &&
           at(v[1], last, first) && at(v[2], last, last) && at(v[3], first, first) && at(v[4], last, last) &&
           at(v[5], first, last);
}

} // namespace

bool Renderer::_fadesCopyIntoTarget(const DrawList::Batch& batch, SDL_Texture* texture,
                                    const DrawList::Vertex* v) {
    if (!_blendsLikeSdl || v[0].a == 255 || v[0].r != 255 || v[0].g != 255 || v[0].b != 255 ||
        !copiedRectangle(v) || double(v[2].x - v[0].x) * double(v[2].y - v[0].y) < MIN_FADED_COPY)
        return false;
    Uint32 format = 0;
    int access = 0, width = 0, height = 0;
    SDL_QueryTexture(texture, &format, &access, &width, &height);
    if (format != OPAQUE_FORMAT) return false;
    // The texels: an image's as we keep them, a layer's where SDL keeps them.
    std::shared_ptr<BitmapData> image;
    if (access == SDL_TEXTUREACCESS_STATIC) {
        if (texture != batch.texture) return false;
        image = _imageOf(batch);
        if (!image || image->version() != batch.textureVersion || !image->pixels() ||
            image->width() != width || image->height() != height)
            return false;
    } else if (access != SDL_TEXTUREACCESS_STREAMING) {
        return false;
    }
    return _intoTarget([&](const scaledblend::Target& target, const SDL_Rect& viewport) {
        const scaledblend::Rect source = _copiedFrom(v, width, height), dest = _copiedTo(v, viewport);
        // A source cut short by the texture's edge makes SDL scale the copy.
        if (source.empty() || source.w != dest.w || source.h != dest.h) return false;
        scaledblend::OpaqueImage texels{image ? image->pixels() : nullptr, width, width, height};
        if (!image) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
            texels.pixels = static_cast<const uint32_t*>(pixels);
            texels.stride = pitch / 4;
        }
        // Over a clear not written yet, the copy covering it all is the clear's writing too.
        std::optional<uint32_t> under;
        if (dest.intersection(target.clip) == scaledblend::Rect{0, 0, target.width, target.height})
            under = std::exchange(_unwrittenClear, std::nullopt);
        _clearNow();
        scaledblend::fadedCopy(source, dest.x, dest.y, texels, v[0].a, target, under);
        if (!image) SDL_UnlockTexture(texture);
        ++_stats.fadedBlends;
        return true;
    });
}

bool Renderer::_fadesFillIntoTarget(const DrawList::Vertex& colour, float x, float y, float w, float h) {
    if (!_blendsLikeSdl || colour.a == 255) return false;
    return _intoTarget([&](const scaledblend::Target& target, const SDL_Rect& viewport) {
        // As SDL copies it from a tile of the colour, piece by piece, one to one.
        const scaledblend::Rect area{int(float(viewport.x) + x), int(float(viewport.y) + y), int(w), int(h)};
        const uint32_t rgb = uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
        // Over a clear not written yet, a fill covering it all only changes the word to write.
        if (_unwrittenClear &&
            area.intersection(target.clip) == scaledblend::Rect{0, 0, target.width, target.height}) {
            _unwrittenClear = scaledblend::fadedWord(rgb, *_unwrittenClear, colour.a, target.hasAlpha);
        } else {
            _clearNow();
            scaledblend::fadedFill(area, rgb, colour.a, target);
        }
        ++_stats.fadedBlends;
        return true;
    });
}

void Renderer::_clearLater() {
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    SDL_Surface* surface = _blendsLikeSdl && scaleX == 1 && scaleY == 1 ? _targetSurface() : nullptr;
    const Uint32 format = surface ? surface->format->format : 0;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        _clear();
        return;
    }
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
    _unwrittenClear = SDL_MapRGBA(surface->format, r, g, b, a);
    _unwrittenSurface = surface;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND); // as a clear leaves it
}

void Renderer::_clearNow() {
    if (!_unwrittenClear) return;
    const uint32_t word = *std::exchange(_unwrittenClear, std::nullopt);
    SDL_RenderFlush(_renderer);
    // As SDL clears: the whole surface, whatever its clip.
    SDL_Rect clip{};
    SDL_GetClipRect(_unwrittenSurface, &clip);
    SDL_SetClipRect(_unwrittenSurface, nullptr);
    SDL_FillRect(_unwrittenSurface, nullptr, word);
    SDL_SetClipRect(_unwrittenSurface, &clip);
}

} // namespace platform

// Big quads of images with transparency, scaled to nearest pixels (a level zooming in): blended straight
// into the software renderer's target by our own loop, a fade folded into the texels.

#include "platform/ColorTables.h"
#include "platform/Renderer.h"
#include "platform/RendererParts.h"
#include "platform/ScaledBlend.h"

#include <SDL.h>
#include <array>

namespace platform {

using namespace renderer;

namespace {

// The fade's alpha for each alpha, as a copy of the image with the fade baked in would hold it.
std::array<uint8_t, 256> fadedAlpha(uint8_t alpha) {
    ColorTransform fade;
    fade.alphaMultiplier = alpha / 255.0;
    const ColorTables tables(fade);
    std::array<uint8_t, 256> faded{};
    for (uint32_t a = 0; a < 256; ++a)
        faded[a] = uint8_t(tables.apply(a << 24) >> 24);
    return faded;
}

} // namespace

bool Renderer::_foldsFade(bool scaled, bool smoothing, uint8_t r, uint8_t g, uint8_t b) const {
    return _blendsLikeSdl && _queueing && scaled && !smoothing && r == 255 && g == 255 && b == 255;
}

std::shared_ptr<BitmapData> Renderer::_imageOf(const DrawList::Batch& batch) const {
    for (const auto& [key, entry] : _textures)
        if (entry.serial == batch.textureSerial) return entry.image.lock();
    return nullptr;
}

void Renderer::_drawFadedTexels(const DrawList::Batch& batch, const DrawList::Vertex* quad) {
    const std::shared_ptr<BitmapData> image = _imageOf(batch);
    if (!image || image->version() != batch.textureVersion) return;
    if (_blendIntoTarget(*image, quad)) return;
    // Into a texture (the composed picture) SDL draws it, through a copy with the fade baked in.
    ColorTransform fade;
    fade.alphaMultiplier = quad[0].a / 255.0;
    const Texture* texture = _texture(_baked(image, fade));
    if (!texture) return;
    DrawList::Batch baked = batch;
    baked.texture = texture->texture;
    baked.textureSerial = texture->serial;
    baked.textureVersion = texture->version;
    baked.fadesTexels = false;
    DrawList::Vertex opaque[QUAD];
    for (size_t i = 0; i < QUAD; ++i) {
        opaque[i] = quad[i];
        opaque[i].a = 255;
    }
    _drawBatch(baked, opaque, QUAD);
}

bool Renderer::_blendsUnfaded(const DrawList::Batch& batch, const DrawList::Vertex* quad) {
    if (!_blendsLikeSdl || batch.smoothing || batch.opaqueTexels || quad[0].a != 255 ||
        !_scaledQuad(batch, quad))
        return false;
    Uint32 format = 0;
    SDL_QueryTexture(batch.texture, &format, nullptr, nullptr, nullptr);
    if (format != SDL_PIXELFORMAT_ARGB8888) return false;
    const std::shared_ptr<BitmapData> image = _imageOf(batch);
    return image && image->version() == batch.textureVersion && _blendIntoTarget(*image, quad);
}

SDL_Surface* Renderer::_targetSurface() const {
    if (!_snapsToPixels || SDL_GetRenderTarget(_renderer)) return nullptr;
    if (_surface) return _surface;
    // A window's software renderer draws into the window's own surface.
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    return surface && surface->w == width && surface->h == height ? surface : nullptr;
}

bool Renderer::_intoTarget(const std::function<bool(const scaledblend::Target&, const SDL_Rect&)>& draw) {
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    if (!_blendsLikeSdl || scaleX != 1 || scaleY != 1) return false;
    SDL_RenderFlush(_renderer); // what was drawn before lands first
    SDL_Surface* surface = _targetSurface();
    if (!surface) return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    scaledblend::Rect clip{viewport.x, viewport.y, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect c{};
        SDL_RenderGetClipRect(_renderer, &c);
        clip = clip.intersection({viewport.x + c.x, viewport.y + c.y, c.w, c.h});
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const scaledblend::Target target{static_cast<uint32_t*>(surface->pixels),
                                     surface->pitch / 4,
                                     surface->w,
                                     surface->h,
                                     format == SDL_PIXELFORMAT_ARGB8888,
                                     clip.intersection({0, 0, surface->w, surface->h})};
    const bool drawn = draw(target, viewport);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return drawn;
}

scaledblend::Rect Renderer::_copiedFrom(const DrawList::Vertex* v, int width, int height) {
    // SDL copies the quad as a rectangle: its texels truncated, cut to the texture.
    const float w = float(width), h = float(height);
    scaledblend::Rect source{int(v[0].u * w), int(v[0].v * h), 0, 0};
    source.w = int(v[2].u * w - float(source.x));
    source.h = int(v[2].v * h - float(source.y));
    return source.intersection({0, 0, width, height});
}

scaledblend::Rect Renderer::_copiedTo(const DrawList::Vertex* v, const SDL_Rect& viewport) {
    // Its corners as drawn, in the viewport.
    return {int(float(viewport.x) + v[0].x), int(float(viewport.y) + v[0].y), int(v[2].x - v[0].x),
            int(v[2].y - v[0].y)};
}

bool Renderer::_blendIntoTarget(const BitmapData& image, const DrawList::Vertex* v) {
    if (!image.pixels() || v[0].r != 255 || v[0].g != 255 || v[0].b != 255) return false;
    return _intoTarget([&](const scaledblend::Target& target, const SDL_Rect& viewport) {
        const int width = image.width(), height = image.height();
        const scaledblend::Rect source = _copiedFrom(v, width, height), dest = _copiedTo(v, viewport);
        // SDL scales nothing beyond 16-bit sizes, and copies unscaled rectangles its own way.
        if (source.empty() || dest.empty() || dest.w > 0xFFFF || dest.h > 0xFFFF ||
            (source.w == dest.w && source.h == dest.h))
            return false;
        _clearNow();
        const std::array<uint8_t, 256> alpha = fadedAlpha(v[0].a);
        scaledblend::draw(scaledblend::plan(source, dest, width, height, target),
                          {image.pixels(), width, width, height, alpha.data()}, target);
        ++_stats.scaledBlends;
        return true;
    });
}

} // namespace platform

// Coloured triangles, with rectangles of one colour filled or copied from a tile of their colour.

#include "platform/Renderer.h"
#include "platform/RendererParts.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

using namespace renderer;

namespace {

// Faded rectangles of one colour at least this big are copied from a tile of that colour. The tile is
// wide and low: SDL fades a few long rows faster than many short ones, and a screen's width takes one.
constexpr double MIN_TILED_FILL = 128.0 * 128.0;
constexpr int SOLID_TILE_WIDTH = 2048, SOLID_TILE_HEIGHT = 32;

// Two triangles that fill a rectangle on whole pixels in one colour. SDL fills an opaque one as a
// rectangle without blending, and fades copies of an opaque image by its fast per-image alpha: both far
// faster than triangles.
std::optional<SDL_FRect> uniformRectangle(const DrawList::Vertex* v) {
    for (int i = 1; i < 6; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) return std::nullopt;
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < 6; ++i)
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y), x1 = std::max(x1, v[i].x),
        y1 = std::max(y1, v[i].y);
    if (x1 <= x0 || y1 <= y0 || x0 != std::floor(x0) || y0 != std::floor(y0) || x1 != std::floor(x1) ||
        y1 != std::floor(y1))
        return std::nullopt;
    // Corners 0..3: (x0, y0), (x1, y0), (x0, y1), (x1, y1). Each triangle takes three of them; the two
    // left out must be opposite, so the triangles share a diagonal and cover the rectangle.
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int corners = 0;
        for (int i = 3 * t; i < 3 * t + 3; ++i) {
            if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return std::nullopt;
            corners |= 1 << ((v[i].x == x1 ? 1 : 0) + (v[i].y == y1 ? 2 : 0));
        }
        if (__builtin_popcount(unsigned(corners)) != 3) return std::nullopt;
        missing[t] = __builtin_ctz(unsigned(~corners & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void Renderer::_drawColoured(const DrawList::Vertex* vertices, size_t count) {
    size_t pending = 0; // the first vertex not drawn yet
    for (size_t i = 0; i + 6 <= count;) {
        const DrawList::Vertex& colour = vertices[i];
        const std::optional<SDL_FRect> rect = uniformRectangle(vertices + i);
        SDL_Texture* tile = nullptr;
        if (rect && colour.a < 255 && _opaqueTarget && double(rect->w) * rect->h >= MIN_TILED_FILL)
            tile = _solidTile(colour.r, colour.g, colour.b);
        if (!rect || (colour.a < 255 && !tile)) {
            i += 3;
            continue;
        }
        _drawGeometry(nullptr, vertices + pending, i - pending);
        if (tile && !_fadesFillIntoTarget(colour, rect->x, rect->y, rect->w, rect->h)) {
            std::vector<DrawList::Vertex> tiles;
            const float across = float(SOLID_TILE_WIDTH), down = float(SOLID_TILE_HEIGHT);
            for (float y = rect->y; y < rect->y + rect->h; y += down)
                for (float x = rect->x; x < rect->x + rect->w; x += across) {
                    const float w = std::min(across, rect->x + rect->w - x),
                                h = std::min(down, rect->y + rect->h - y);
                    const DrawList::Vertex corners[4] = {
                        {x, y, 255, 255, 255, colour.a, 0, 0},
                        {x + w, y, 255, 255, 255, colour.a, w / across, 0},
                        {x + w, y + h, 255, 255, 255, colour.a, w / across, h / down},
                        {x, y + h, 255, 255, 255, colour.a, 0, h / down}};
                    appendQuad(tiles, corners);
                }
            _drawGeometry(tile, tiles.data(), tiles.size());
        } else if (!tile) {
            _clearNow();
            Uint8 r, g, b, a;
            SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, 255);
            SDL_RenderFillRectF(_renderer, &*rect);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, r, g, b, a);
        }
        pending = i += 6;
    }
    _drawGeometry(nullptr, vertices + pending, count - pending);
}

SDL_Texture* Renderer::_solidTile(uint8_t r, uint8_t g, uint8_t b) {
    SolidTile& tile = _solidTiles[uint32_t(r) << 16 | uint32_t(g) << 8 | b];
    tile.lastFrame = _frame;
    if (tile.texture) return tile.texture;
    tile.texture = SDL_CreateTexture(_renderer, OPAQUE_FORMAT, SDL_TEXTUREACCESS_STATIC, SOLID_TILE_WIDTH,
                                     SOLID_TILE_HEIGHT);
    if (!tile.texture) return nullptr;
    const std::vector<uint32_t> pixels(size_t(SOLID_TILE_WIDTH) * SOLID_TILE_HEIGHT,
                                       0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    SDL_UpdateTexture(tile.texture, nullptr, pixels.data(), SOLID_TILE_WIDTH * 4);
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
    return tile.texture;
}

} // namespace platform

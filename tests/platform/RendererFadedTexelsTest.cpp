// A big picture with transparency scaled to nearest pixels, faded or not, as a level zooming in: our own
// loop must leave every pixel as SDL's software renderer draws it, from a copy with the fade baked in.

#include "SoftwareWindow.h"
#include "platform/Bitmap.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

using namespace platform;

namespace {

constexpr int WIDTH = 640, HEIGHT = 400;
constexpr int ART_WIDTH = 70, ART_HEIGHT = 52;
constexpr uint32_t BACKGROUND = 0xFF203040;

// Pixels of every kind: blank, opaque and see-through, in colours that show any rounding.
std::shared_ptr<BitmapData> noise(int width, int height, uint32_t seed) {
    auto image = std::make_shared<BitmapData>(width, height, true, 0);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = random();
            const uint32_t kind = random() % 4;
            if (kind == 0) pixel &= 0x00FFFFFFu;
            if (kind == 1) pixel |= 0xFF000000u;
            image->setPixel32(x, y, pixel);
        }
    return image;
}

struct Case {
    const char* name;
    SDL_Rect dest;                // where the art lands, within the viewport
    double alpha;                 // its fade
    std::optional<SDL_Rect> clip; // a scroll rectangle around it, within the viewport
    SDL_Rect viewport{0, 0, WIDTH, HEIGHT};
};

const Case CASES[] = {
    {"Inside", {37, 21, 331, 247}, 0.5, std::nullopt},
    {"ExactMultiple", {100, 60, 350, 260}, 0.75, std::nullopt},
    {"OverTopLeft", {-91, -57, 611, 433}, 0.05, std::nullopt},
    {"OverBottomRight", {300, 150, 517, 389}, 0.99, std::nullopt},
    {"OverEverySide", {-200, -150, 1040, 700}, 0.4, std::nullopt},
    {"UnfadedInside", {150, 40, 420, 330}, 1, std::nullopt},
    {"UnfadedOver", {-120, -80, 900, 620}, 1, std::nullopt},
    {"CutByClip", {20, 10, 400, 300}, 0.3, SDL_Rect{50, 40, 301, 251}},
    {"OverAndClipped", {-33, 70, 500, 380}, 0.6, SDL_Rect{10, 90, 413, 280}},
    {"CutByViewport", {-25, -19, 450, 330}, 0.2, std::nullopt, {40, 30, 520, 340}},
    {"OverViewportAndTarget", {90, 60, 600, 420}, 0.85, SDL_Rect{5, 25, 480, 300}, {40, 30, 520, 340}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The backdrop, and over it the art inside a clipping sprite where the case has a clip.
std::shared_ptr<Sprite> scene(const Case& c, const std::shared_ptr<BitmapData>& backdrop,
                              const std::shared_ptr<BitmapData>& art) {
    auto root = std::make_shared<Sprite>();
    root->addChild(std::make_shared<Bitmap>(backdrop));
    auto holder = std::make_shared<Sprite>();
    SDL_Rect origin{0, 0, 0, 0};
    if (c.clip) {
        origin = *c.clip;
        holder->x = origin.x, holder->y = origin.y;
        holder->scrollRect = Rectangle{0, 0, double(origin.w), double(origin.h)};
    }
    auto bitmap = std::make_shared<Bitmap>(art);
    bitmap->x = c.dest.x - origin.x, bitmap->y = c.dest.y - origin.y;
    bitmap->scaleX = double(c.dest.w) / ART_WIDTH, bitmap->scaleY = double(c.dest.h) / ART_HEIGHT;
    bitmap->alpha = c.alpha;
    holder->addChild(bitmap);
    root->addChild(holder);
    return root;
}

SDL_Texture* upload(SDL_Renderer* renderer, const BitmapData& image) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             image.width(), image.height());
    SDL_UpdateTexture(texture, nullptr, image.pixels(), image.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The case through SDL alone, as the game drew it before: the fade baked into a copy of the art.
std::vector<uint32_t> drawnBySdl(const Case& c, const BitmapData& backdrop, const BitmapData& art,
                                 Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetViewport(renderer, &c.viewport);
    SDL_SetRenderDrawColor(renderer, 0x20, 0x30, 0x40, 0xFF);
    SDL_RenderClear(renderer);
    SDL_Texture* under = upload(renderer, backdrop);
    const SDL_Rect whole{0, 0, backdrop.width(), backdrop.height()};
    SDL_RenderCopy(renderer, under, nullptr, &whole);
    std::shared_ptr<BitmapData> baked = art.clone();
    ColorTransform fade;
    fade.alphaMultiplier = std::lround(c.alpha * 255) / 255.0;
    baked->colorTransform(baked->rect(), fade);
    SDL_Texture* texture = upload(renderer, *baked);
    if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
    const float x0 = float(c.dest.x), y0 = float(c.dest.y);
    const float x1 = float(c.dest.x + c.dest.w), y1 = float(c.dest.y + c.dest.h);
    const SDL_Vertex corners[4] = {{{x0, y0}, {255, 255, 255, 255}, {0, 0}},
                                   {{x1, y0}, {255, 255, 255, 255}, {1, 0}},
                                   {{x1, y1}, {255, 255, 255, 255}, {1, 1}},
                                   {{x0, y1}, {255, 255, 255, 255}, {0, 1}}};
    const SDL_Vertex quad[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    SDL_RenderGeometry(renderer, texture, quad, 6, nullptr, 0);
    SDL_RenderFlush(renderer);
    std::vector<uint32_t> pixels(size_t(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        std::memcpy(&pixels[size_t(y) * WIDTH], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    WIDTH * 4);
    SDL_DestroyTexture(texture);
    SDL_DestroyTexture(under);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return pixels;
}

using FadedTexelsInWindowTest = SoftwareWindowTest<Case, WIDTH, HEIGHT>;

} // namespace

TEST_P(FadedTexelsInWindowTest, DrawsEveryPixelAsSdlDidFromABakedCopy) {
    const Case& c = GetParam();
    const auto backdrop = noise(WIDTH, HEIGHT, 1), art = noise(ART_WIDTH, ART_HEIGHT, 2);
    const std::vector<uint32_t> expected =
        drawnBySdl(c, *backdrop, *art, SDL_GetWindowSurface(window)->format->format);
    {
        Renderer renderer(sdlRenderer);
        SDL_RenderSetViewport(sdlRenderer, &c.viewport);
        renderer.render(*scene(c, backdrop, art), BACKGROUND);
        EXPECT_EQ(renderer.stats().scaledBlends, 1);
        EXPECT_EQ(renderer.stats().colourBakes, 0);
    }
    SDL_RenderFlush(sdlRenderer);
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_EQ(surface->pitch, WIDTH * 4);
    const auto* drawn = static_cast<const uint32_t*>(surface->pixels);
    EXPECT_EQ(differing(expected, {drawn, drawn + size_t(WIDTH) * HEIGHT}), 0u);
}

INSTANTIATE_TEST_SUITE_P(Zooms, FadedTexelsInWindowTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Offscreen, into an image with alpha: the first frame is blended by our loop, the same frame again comes
// from the composed picture, into which SDL draws it from a baked copy.
TEST(FadedTexelsOffscreenTest, DrawsEveryPixelAsTheBakedCopyDoes) {
    const auto backdrop = noise(WIDTH, HEIGHT, 3), art = noise(ART_WIDTH, ART_HEIGHT, 4);
    for (const Case& c : CASES) {
        // Offscreen targets have no viewport of their own; at full alpha the frame after is a scaled copy.
        if (c.viewport.x != 0 || c.viewport.y != 0 || c.alpha == 1) continue;
        SCOPED_TRACE(c.name);
        const auto root = scene(c, backdrop, art);
        for (const uint32_t background : {BACKGROUND, 0x80102030u}) {
            const auto renderer = Renderer::createOffscreen(WIDTH, HEIGHT);
            renderer->render(*root, background);
            const auto ours = renderer->readPixels();
            EXPECT_EQ(renderer->stats().scaledBlends, 1);
            EXPECT_EQ(renderer->stats().colourBakes, 0);
            renderer->render(*root, background);
            const auto sdl = renderer->readPixels();
            EXPECT_EQ(renderer->stats().compositions, 1);
            EXPECT_EQ(renderer->stats().scaledBlends, 1);
            EXPECT_EQ(renderer->stats().colourBakes, 1);
            const size_t pixels = size_t(WIDTH) * HEIGHT;
            EXPECT_EQ(
                differing({ours->pixels(), ours->pixels() + pixels}, {sdl->pixels(), sdl->pixels() + pixels}),
                0u);
        }
    }
}

#include "platform/Bitmap.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <algorithm>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720, BITMAPS = 2000;

// A fixed scene: 2,000 bitmaps of 32 x 32 sharing eight images, each moved, turned, scaled and faded.
std::shared_ptr<Sprite> scene() {
    std::vector<std::shared_ptr<BitmapData>> images;
    for (uint32_t i = 0; i < 8; ++i) {
        auto image = std::make_shared<BitmapData>(32, 32, true, 0xFF000000 | (0x3F1F7F * (i + 1)));
        image->fillRect({8, 8, 16, 16}, 0x80FFFFFF);
        images.push_back(image);
    }
    auto root = std::make_shared<Sprite>();
    uint64_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % uint64_t(range));
    };
    for (int i = 0; i < BITMAPS; ++i) {
        auto bitmap = std::make_shared<Bitmap>(images[size_t(i % 8)]);
        bitmap->x = next(WIDTH);
        bitmap->y = next(HEIGHT);
        bitmap->rotation = next(360);
        bitmap->scaleX = 0.5 + next(100) / 100.0;
        bitmap->scaleY = 0.5 + next(100) / 100.0;
        bitmap->alpha = 0.5 + next(50) / 100.0;
        root->addChild(bitmap);
    }
    return root;
}

void BM_Render2000TransformedBitmaps(benchmark::State& state) {
    const auto root = scene();
    const auto renderer = Renderer::createOffscreen(WIDTH, HEIGHT);
    for (auto _ : state)
        renderer->render(*root, 0xFF336699);
    state.SetItemsProcessed(state.iterations() * BITMAPS);
}
BENCHMARK(BM_Render2000TransformedBitmaps)->Unit(benchmark::kMillisecond);

// The same frame, read back into a BitmapData as a screenshot would.
void BM_Render2000TransformedBitmapsToBitmap(benchmark::State& state) {
    const auto root = scene();
    const auto renderer = Renderer::createOffscreen(WIDTH, HEIGHT);
    for (auto _ : state) {
        renderer->render(*root, 0xFF336699);
        benchmark::DoNotOptimize(renderer->readPixels());
    }
    state.SetItemsProcessed(state.iterations() * BITMAPS);
}
BENCHMARK(BM_Render2000TransformedBitmapsToBitmap)->Unit(benchmark::kMillisecond);

// Untransformed (translated only) bitmaps, the common case of a tile layer.
void BM_Render2000PlacedBitmaps(benchmark::State& state) {
    const auto root = scene();
    for (const auto& child : root->children()) {
        child->rotation = 0;
        child->scaleX = child->scaleY = 1;
        child->alpha = 1;
    }
    const auto renderer = Renderer::createOffscreen(WIDTH, HEIGHT);
    for (auto _ : state)
        renderer->render(*root, 0xFF336699);
    state.SetItemsProcessed(state.iterations() * BITMAPS);
}
BENCHMARK(BM_Render2000PlacedBitmaps)->Unit(benchmark::kMillisecond);

// A world backdrop as the window shows it: a 1600 x 1600 picture without transparency, smoothly scaled
// to cover a 1920 x 1080 window, fading in. The first frame of its fade uploads and scales a picture
// never drawn before; the frames after it only fade what they kept.
constexpr int WINDOW_WIDTH = 1920, WINDOW_HEIGHT = 1080, BACKDROP_SIDE = 1600;

std::shared_ptr<BitmapData> backdropPicture(uint32_t seed) {
    auto picture = BitmapData::unfilled(BACKDROP_SIDE, BACKDROP_SIDE, false);
    uint32_t* p = picture->writablePixels();
    for (size_t i = 0, n = size_t(BACKDROP_SIDE) * BACKDROP_SIDE; i < n; ++i)
        p[i] = 0xFF000000u | uint32_t((i * 2654435761u) ^ seed) >> 8;
    return picture;
}

std::shared_ptr<Bitmap> backdrop(const std::shared_ptr<BitmapData>& picture) {
    auto bitmap = std::make_shared<Bitmap>(picture, true);
    bitmap->scaleX = bitmap->scaleY = double(WINDOW_WIDTH) / BACKDROP_SIDE;
    bitmap->y = (WINDOW_HEIGHT - WINDOW_WIDTH) / 2.0;
    bitmap->alpha = 0.05;
    return bitmap;
}

// Argument 1: the picture was said to show soon, and was drawn ahead on the frames before.
void BM_BackdropFadeFirstFrame(benchmark::State& state) {
    const bool drawnAhead = state.range(0) != 0;
    const auto renderer = Renderer::createOffscreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    auto root = std::make_shared<Sprite>();
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        root->removeChildren();
        const auto bitmap = backdrop(backdropPicture(seed++));
        if (drawnAhead) {
            renderer->drawAhead(bitmap->bitmapData, bitmap->concatenatedMatrix(), bitmap->smoothing);
            for (int frame = 0; frame < 2; ++frame)
                renderer->render(*root, 0xFF000000);
            renderer->finishDrawingAhead(); // its worker's time is not the frame's
        }
        root->addChild(bitmap);
        state.ResumeTiming();
        renderer->render(*root, 0xFF000000);
    }
}
BENCHMARK(BM_BackdropFadeFirstFrame)->ArgName("drawnAhead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BackdropFadeFrame(benchmark::State& state) {
    const auto renderer = Renderer::createOffscreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    auto root = std::make_shared<Sprite>();
    auto bitmap = backdrop(backdropPicture(1));
    root->addChild(bitmap);
    renderer->render(*root, 0xFF000000);
    int frame = 0;
    for (auto _ : state) {
        bitmap->alpha = 0.05 + 0.9 * (frame++ % 36) / 36.0;
        renderer->render(*root, 0xFF000000);
    }
}
BENCHMARK(BM_BackdropFadeFrame)->Unit(benchmark::kMillisecond);

// The window fading to a colour over a picture: a faded rectangle of one colour covering it, every frame
// at a new alpha.
void BM_FadedWindowFill(benchmark::State& state) {
    const auto renderer = Renderer::createOffscreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    auto root = std::make_shared<Sprite>();
    root->addChild(std::make_shared<Bitmap>(backdropPicture(1)));
    auto veil = std::make_shared<Shape>();
    veil->graphics.beginFill(0x102030);
    veil->graphics.drawRect(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    veil->graphics.endFill();
    root->addChild(veil);
    int frame = 0;
    for (auto _ : state) {
        veil->alpha = 0.05 + 0.9 * (frame++ % 36) / 36.0;
        renderer->render(*root, 0xFF000000);
    }
}
BENCHMARK(BM_FadedWindowFill)->Unit(benchmark::kMillisecond);

// A level zooming in over its world's backdrop, as it starts in the window: the level's art (a 640 x 640
// picture, its cells opaque, half see-through or empty) in a container that shrinks from nearly three
// times its size to one and a half while it fades in, every frame at a new scale.
constexpr int LEVEL_ART_SIDE = 640, ZOOM_FRAMES = 18;

std::shared_ptr<BitmapData> levelArt() {
    auto art = std::make_shared<BitmapData>(LEVEL_ART_SIDE, LEVEL_ART_SIDE, true, 0);
    constexpr int CELL = 32;
    for (int y = 0; y < LEVEL_ART_SIDE; y += CELL)
        for (int x = 0; x < LEVEL_ART_SIDE; x += CELL) {
            const uint32_t kind = uint32_t(x * 7 + y * 13) / CELL % 5;
            if (kind == 0) continue;
            const uint32_t alpha = kind == 1 ? 0x80u : 0xFFu;
            art->fillRect({double(x), double(y), CELL, CELL},
                          alpha << 24 | uint32_t(x * 3 + y) * 0x10203u >> 8);
        }
    return art;
}

void BM_LevelZoomInFrame(benchmark::State& state) {
    const auto renderer = Renderer::createOffscreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    auto root = std::make_shared<Sprite>();
    auto world = std::make_shared<Bitmap>(backdropPicture(1));
    world->scaleX = world->scaleY = 1.5;
    world->x = -240, world->y = -660;
    root->addChild(world);
    auto container = std::make_shared<Sprite>();
    container->x = WINDOW_WIDTH / 2.0, container->y = WINDOW_HEIGHT / 2.0;
    auto art = std::make_shared<Bitmap>(levelArt());
    art->x = art->y = -LEVEL_ART_SIDE / 2.0;
    container->addChild(art);
    root->addChild(container);
    int frame = 0;
    for (auto _ : state) {
        const double progress = double(frame++ % ZOOM_FRAMES) / (ZOOM_FRAMES - 1);
        container->scaleX = container->scaleY = 2.84 - 1.34 * progress;
        container->alpha = 0.05 + 0.95 * progress;
        renderer->render(*root, 0xFF000000);
    }
}
BENCHMARK(BM_LevelZoomInFrame)->Unit(benchmark::kMillisecond);

// A page of the intro fading in, as the window shows it: two characters and a caption (pictures with
// transparency, smoothed) at one and a half times their size over the screen's colour, a step of their
// fade every frame.
void BM_IntroPageFadeFrame(benchmark::State& state) {
    const auto renderer = Renderer::createOffscreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    auto root = std::make_shared<Sprite>();
    auto page = std::make_shared<Sprite>();
    page->scaleX = page->scaleY = 1.5;
    root->addChild(page);
    struct Picture {
        int width, height;
        double x, y;
    };
    for (const Picture& p :
         {Picture{192, 192, 380, 330}, Picture{192, 192, 700, 330}, Picture{495, 106, 393, 80}}) {
        auto picture = std::make_shared<BitmapData>(p.width, p.height, true, 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int dx = x - p.width / 2, dy = y - p.height / 2;
                const int reach =
                    p.width * p.width / 4 - dx * dx - dy * dy * p.width * p.width / (p.height * p.height);
                const uint32_t alpha = uint32_t(std::clamp(reach / 16, 0, 255));
                picture->setPixel32(
                    x, y, alpha << 24 | uint32_t(x * 5 % 256) << 16 | uint32_t(y * 3 % 256) << 8 | 0x40);
            }
        auto bitmap = std::make_shared<Bitmap>(picture, true);
        bitmap->x = p.x, bitmap->y = p.y;
        page->addChild(bitmap);
    }
    constexpr int FADE_FRAMES = 36;
    int frame = 0;
    for (auto _ : state) {
        page->alpha = double(frame++ % FADE_FRAMES + 1) / (FADE_FRAMES + 1);
        renderer->render(*root, 0xFF55A0B0);
    }
    const Renderer::Stats& stats = renderer->stats();
    state.counters["bakes"] = benchmark::Counter(stats.colourBakes, benchmark::Counter::kAvgIterations);
    state.counters["uploads"] = benchmark::Counter(stats.textureUploads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IntroPageFadeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// A picture without transparency faded one to one into the target (a world picture fading in through its
// layer, or placed as it is) and faded rectangles of one colour: our own loop draws them on the first
// frame; the same frame again is composed by SDL into a picture of its own. Every pixel must agree.

#include "SoftwareWindow.h"
#include "platform/Bitmap.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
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
constexpr uint32_t BACKGROUND = 0xFF203040;

// Leaves the image unfilled because the loop writes every pixel. The top byte is forced to 0xFF,
// so the picture has no transparency, and a given seed gives the same picture in every run.
std::shared_ptr<BitmapData> opaqueNoise(int width, int height, uint32_t seed) {
    auto image = BitmapData::unfilled(width, height, false);
    std::mt19937 random(seed);
    uint32_t* p = image->writablePixels();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i)
        p[i] = 0xFF000000u | random();
    return image;
}

// ScaledPicture stretches a 400 x 400 image over the area, PlacedPicture makes an image of the
// area's own size, and FillThenPicture lays a fill of WIDTH x HEIGHT under a scaled picture, both
// at the case's alpha.
enum class Kind { ScaledPicture, PlacedPicture, Fill, FillThenPicture };

// Area and clip are both given in the root's coordinates; scene() converts the area to the clip's.
// The viewport and the flag come last with defaults, so that most rows of the table can leave them
// out.
struct Case {
    const char* name;
    Kind kind;
    Rectangle area; // where the picture or fill lands
    double alpha;
    std::optional<Rectangle> clip; // a scroll rectangle around it
    SDL_Rect viewport{0, 0, WIDTH, HEIGHT};
    bool overTheBackground = false; // nothing under it but the cleared target
};

constexpr SDL_Rect WHOLE{0, 0, WIDTH, HEIGHT};

// The areas reach over the target's edges on purpose. In PartOfTheBackground the picture spans y
// -120 to 380, so the last 20 of the 400 rows show the fill alone.
const Case CASES[] = {
    {"BackdropFadingIn", Kind::ScaledPicture, {0, -120, 640, 640}, 0.05, std::nullopt},
    {"BackdropAtHalf", Kind::ScaledPicture, {0, -120, 640, 640}, 0.5, std::nullopt},
    {"BackdropClipped", Kind::ScaledPicture, {-50, -90, 700, 560}, 0.77, Rectangle{30, 20, 401, 333}},
    {"BackdropInAViewport", Kind::ScaledPicture, {0, -120, 640, 640}, 0.3, std::nullopt, {40, 30, 520, 340}},
    {"PictureOverAnEdge", Kind::PlacedPicture, {-40, 250, 300, 200}, 0.3, std::nullopt},
    {"PictureClipped", Kind::PlacedPicture, {100, 50, 300, 200}, 0.5, Rectangle{150, 0, 111, 400}},
    {"WholeWindowFill", Kind::Fill, {0, 0, WIDTH, HEIGHT}, 0.6, std::nullopt},
    {"FillAtHalf", Kind::Fill, {20, 10, 600, 300}, 0.5, std::nullopt},
    {"FillOverEdges", Kind::Fill, {-100, -30, 900, 250}, 0.15, std::nullopt},
    {"FillClipped", Kind::Fill, {0, 0, WIDTH, HEIGHT}, 0.9, Rectangle{77, 33, 300, 200}},
    {"FillInAViewport", Kind::Fill, {10, 20, 300, 200}, 0.45, std::nullopt, {40, 30, 520, 340}},
    {"BackdropOverTheBackground", Kind::ScaledPicture, {0, -120, 640, 640}, 0.3, std::nullopt, WHOLE, true},
    {"FillOverTheBackground", Kind::Fill, {0, 0, WIDTH, HEIGHT}, 0.5, std::nullopt, WHOLE, true},
    {"FillThenBackdropOverTheBackground",
     Kind::FillThenPicture,
     {0, -120, 640, 640},
     0.2,
     std::nullopt,
     WHOLE,
     true},
    {"PartOfTheBackground", Kind::FillThenPicture, {0, -120, 640, 500}, 0.7, std::nullopt, WHOLE, true},
    {"BackgroundInAViewport",
     Kind::FillThenPicture,
     {0, -120, 640, 640},
     0.6,
     std::nullopt,
     {40, 30, 520, 340},
     true},
};

// Fades expected in one frame: the fill and the picture count separately, the opaque backdrop not
// at all.
int blendsOf(const Case& c) {
    return c.kind == Kind::FillThenPicture ? 2 : 1;
}

// GoogleTest finds this by argument type and names the case in its messages instead of dumping its
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Something to blend over, then the case's picture or fill inside a clipping sprite where it has a clip.
std::shared_ptr<Sprite> scene(const Case& c) {
    auto root = std::make_shared<Sprite>();
    if (!c.overTheBackground) root->addChild(std::make_shared<Bitmap>(opaqueNoise(WIDTH, HEIGHT, 1)));
    auto holder = std::make_shared<Sprite>();
    Rectangle origin{0, 0, 0, 0};
    // The holder sits at the clip's corner, and what goes into it is moved back by as much, so it
    // still lands on its area. For PictureClipped the clip starts at x 150 and the area at 100:
    // the picture is at -50 inside the holder, which is 100 again in the root.
    if (c.clip) {
        origin = *c.clip;
        holder->x = origin.x, holder->y = origin.y;
        holder->scrollRect = Rectangle{0, 0, origin.width, origin.height};
    }
    // The fill itself is opaque; the fade comes from the shape's alpha, as it does for the
    // pictures.
    const auto fill = [&](const Rectangle& area) {
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginFill(0x3399CC, 1);
        shape->graphics.drawRect(0, 0, area.width, area.height);
        shape->graphics.endFill();
        shape->x = area.x - origin.x, shape->y = area.y - origin.y;
        shape->alpha = c.alpha;
        return shape;
    };
    if (c.kind == Kind::FillThenPicture) holder->addChild(fill({0, 0, WIDTH, HEIGHT}));
    std::shared_ptr<DisplayObject> drawn;
    if (c.kind == Kind::Fill) {
        drawn = fill(c.area);
    } else {
        const bool scaled = c.kind != Kind::PlacedPicture;
        // A side of 400 over an area 640 wide gives a scale of 1.6. A placed picture takes its
        // size from the area, so both its scales come out as 1 and it is copied pixel for pixel.
        const int side = scaled ? 400 : int(c.area.width);
        // Seed 2, where the backdrop has seed 1: with the same noise in both, a wrong blend could
        // go unseen.
        auto picture = opaqueNoise(side, scaled ? side : int(c.area.height), 2);
        auto bitmap = std::make_shared<Bitmap>(picture, true);
        bitmap->scaleX = c.area.width / picture->width(), bitmap->scaleY = c.area.height / picture->height();
        drawn = bitmap;
    }
    drawn->x = c.area.x - origin.x, drawn->y = c.area.y - origin.y;
    drawn->alpha = c.alpha;
    holder->addChild(drawn);
    root->addChild(holder);
    return root;
}

// Copies the colours out, because the next frame is drawn over the same surface. Rows are found by
// the pitch, which may be more than four bytes times the width, and the top byte is masked off so
// that only red, green and blue are compared.
std::vector<uint32_t> colours(const SDL_Surface* surface) {
    std::vector<uint32_t> out(size_t(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            out[size_t(y) * surface->w + x] = row[x] & 0x00FFFFFFu;
    }
    return out;
}

using FadedCopiesInWindowTest = SoftwareWindowTest<Case, WIDTH, HEIGHT>;

} // namespace

// Renders the same tree twice with one renderer. The counters run on from frame to frame, so an
// unchanged fadedBlends after the second frame shows that our loop took no part in it, and
// compositions going from 0 to 1 that the composed picture did.
TEST_P(FadedCopiesInWindowTest, DrawsEveryPixelAsSdlComposesIt) {
    const Case& c = GetParam();
    const auto root = scene(c);
    Renderer renderer(sdlRenderer);
    SDL_RenderSetViewport(sdlRenderer, &c.viewport);
    renderer.render(*root, BACKGROUND);
    // SDL may queue drawing commands; without the flush the surface could be read before they are
    // carried out.
    SDL_RenderFlush(sdlRenderer);
    EXPECT_EQ(renderer.stats().fadedBlends, blendsOf(c));
    EXPECT_EQ(renderer.stats().compositions, 0);
    const std::vector<uint32_t> ours = colours(SDL_GetWindowSurface(window));
    renderer.render(*root, BACKGROUND);
    SDL_RenderFlush(sdlRenderer);
    EXPECT_EQ(renderer.stats().compositions, 1);
    EXPECT_EQ(renderer.stats().fadedBlends, blendsOf(c));
    EXPECT_EQ(differing(ours, colours(SDL_GetWindowSurface(window))), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fades, FadedCopiesInWindowTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Offscreen, into an image with alpha, word for word.
TEST(FadedCopiesOffscreenTest, DrawsEveryPixelAsSdlComposesIt) {
    for (const Case& c : CASES) {
        // Skips the three cases whose viewport starts at 40, 30; the others cover the whole
        // target.
        if (c.viewport.x != 0 || c.viewport.y != 0)
            continue; // offscreen targets have no viewport of their own
        SCOPED_TRACE(c.name);
        const auto root = scene(c);
        // A new renderer for each case starts with counters at zero and no composed picture from
        // the case before, so the first frame has to be blended by our loop.
        const auto renderer = Renderer::createOffscreen(WIDTH, HEIGHT);
        renderer->render(*root, BACKGROUND);
        const auto ours = renderer->readPixels();
        EXPECT_EQ(renderer->stats().fadedBlends, blendsOf(c));
        renderer->render(*root, BACKGROUND);
        const auto sdl = renderer->readPixels();
        EXPECT_EQ(renderer->stats().compositions, 1);
        EXPECT_EQ(renderer->stats().fadedBlends, blendsOf(c));
        const size_t pixels = size_t(WIDTH) * HEIGHT;
        // Compares whole words, alpha included, unlike the window test, which masks it off.
        EXPECT_EQ(
            differing({ours->pixels(), ours->pixels() + pixels}, {sdl->pixels(), sdl->pixels() + pixels}),
            0u);
    }
}

/*
 * Gives menu screens their layout, background, slides and teardown. Positions come from tile-based
 * grid steps or from align(), which measures the visible area anew. initBG() hooks the screen to
 * stage resizes, playIn() slides it in and sets the focus, and playOut() slides it off and then
 * calls clear(). Work that belongs to the living screen is grouped in tasks, which clear()
 * cancels, while the callback after leaving is kept apart in _exitTasks.
 */
#include "puffet/base/PuffetMenu.h"

#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "puffet/StageSizeManager.h"
#include "puffet/base/BackgroundMode.h"
#include "puffet/base/PuffetKeyController.h"
#include "puffet/base/PuffetMenuButton.h"
#include "zarn2D/rendering/Render.h"

namespace puffet {

namespace {

constexpr double DESIGN_WIDTH = 1280, DESIGN_HEIGHT = 720;
constexpr int KEY_D = 68;
constexpr double SLIDE_DELAY = 0.2, SLIDE_SECONDS = 0.6;
constexpr int64_t SETTLED_MS = 1100;
constexpr double FADE_DELAY = 0.1, FADE_SECONDS = 0.3;

// Needs a running runtime, as the pointer is not tested; callers use it only once a screen is
// being shown.
platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

void fillRect(platform::Graphics& g, uint32_t rgb, double x, double y, double w, double h) {
    g.beginFill(rgb, 1);
    g.drawRect(x, y, w, h);
    g.endFill();
}

} // namespace

PuffetMenu::PuffetMenu() {
    // The assets are read once; a build without art still shows screens, with placeholder pictures.
    static bool assetsRead = false;
    if (!Assets::tm && !assetsRead) Assets::init(32);
    // Set whether or not the art was found, so a build without it does not try again for each
    // screen.
    assetsRead = true;
    // The sheet itself the controller hands to the kit only while it builds a screen.
    if (!zarn::ui::MenuButton::tileMap) zarn::ui::MenuButton::tileMap = Assets::tm;
}

double PuffetMenu::stageWidth() {
    return StageSizeManager::width();
}

double PuffetMenu::stageHeight() {
    return StageSizeManager::height();
}

double PuffetMenu::grid(double n) {
    // With a default tile size of 32, grid(2) is 160, gridSmall(2) 128 and gridTiny(2) 64.
    return n * zarn::rendering::Render::defaultTileSize * 2.5;
}

double PuffetMenu::gridSmall(double n) {
    return n * zarn::rendering::Render::defaultTileSize * 2;
}

double PuffetMenu::gridTiny(double n) {
    return n * zarn::rendering::Render::defaultTileSize;
}

void PuffetMenu::initAndAddTo(PuffetMenuButton& button, const std::string& colour,
                              platform::Sprite& container, const std::string& funcRef) {
    button.initButtonBackground(colour);
    button.funcRef = funcRef;
    // shared_from_this() requires that the button is already owned by a shared_ptr.
    container.addChild(button.shared_from_this());
}

void PuffetMenu::releaseHeldKeys() {
    PuffetKeyController::recalibrate();
    PuffetKeyController::reset();
}

void PuffetMenu::initDimensions() {
    if (!_onStage()) return;
    const platform::Runtime& rt = runtime();
    if (rt.scaleMode != platform::ScaleMode::NoBorder) {
        screenRect = platform::Rectangle{0, 0, stageWidth(), stageHeight()};
        return;
    }
    // The cast keeps the aspect ratio fractional, where whole-number division could cut 16:9 down
    // to 1.
    screenRect = noBorderVisibleArea(double(rt.fullScreenWidth()) / rt.fullScreenHeight());
}

// NoBorder scaling fills the window and cuts off what overhangs, so the visible part is a centred
// strip of the design area. An aspect of 2 shows {0, 40, 1280, 640}, and 4:3 shows {160, 0, 960,
// 720}.
platform::Rectangle PuffetMenu::noBorderVisibleArea(double aspect) {
    const double design = DESIGN_WIDTH / DESIGN_HEIGHT;
    if (aspect > design) {
        const double h = DESIGN_WIDTH / aspect;
        return {0, (DESIGN_HEIGHT - h) / 2, DESIGN_WIDTH, h};
    }
    if (aspect < design) {
        const double w = DESIGN_HEIGHT * aspect;
        return {(DESIGN_WIDTH - w) / 2, 0, w, DESIGN_HEIGHT};
    }
    return {0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};
}

void PuffetMenu::align(platform::DisplayObject& object, const std::string& horizontal,
                       const std::string& vertical, int dx, int dy) {
    if (!_onStage()) return;
    // Measured afresh each time, so a layout that follows the stage also follows a changed window.
    initDimensions();
    // screenRect may be dereferenced because initDimensions() fills it whenever the menu is on the
    // stage, as tested above.
    _alignIn(object, *screenRect, horizontal, vertical, dx, dy);
}

void PuffetMenu::drawBG() {
    if (!_onStage()) return;
    const double W = stageWidth(), H = stageHeight();
    // Offsets count from a 1024 by 768 block centred on the stage, cut to whole pixels so the 1 px
    // lines stay sharp. On a 1280 by 720 stage x0 is 128, y0 is -24 and x1 is 96, which puts the
    // LEFT divider at 448, the RIGHT one at 640, the DOWN one at 168 and the E one at 800.
    const double x0 = int(W / 2 - 512), y0 = int(H / 2 - 384), x1 = int(W / 2 - 544);
    platform::Graphics& g = bg->graphics;
    g.clear();
    // Blue covers the whole stage first; the modes below only lay purple and a divider over part
    // of it, and a mode without a case stays plain blue.
    fillRect(g, blue, 0, 0, W, H);
    // Each divider is three 1 px lines: the first, the black middle, the last.
    auto columns = [&](double at, uint32_t first, uint32_t last) {
        fillRect(g, first, at - 1, 0, 1, H);
        fillRect(g, black, at, 0, 1, H);
        fillRect(g, last, at + 1, 0, 1, H);
    };
    switch (bgMode) {
    case BackgroundMode::LEFT:
        fillRect(g, purple, 0, 0, x0 + 320, H);
        columns(x0 + 320, purpleHighlight, blueHighlight);
        break;
    case BackgroundMode::RIGHT:
    case BackgroundMode::B:
        fillRect(g, purple, x0 + 512, 0, W / 2, H);
        columns(x0 + 512, blueHighlight, purpleHighlight);
        break;
    case BackgroundMode::DOWN:
        fillRect(g, purple, 0, y0 + 192, W, H - (y0 + 192));
        fillRect(g, blueHighlight, 0, y0 + 191, W, 1);
        fillRect(g, black, 0, y0 + 192, W, 1);
        fillRect(g, purpleHighlight, 0, y0 + 193, W, 1);
        break;
    case BackgroundMode::E:
        fillRect(g, purple, 0, 0, x1 + 704, H);
        columns(x1 + 704, purpleHighlight, blueHighlight);
        break;
    default:
        break;
    }
    // Index 0 keeps the background beneath the buttons on every redraw.
    addChildAt(bg, 0);
}

void PuffetMenu::initBG() {
    zarn::ui::Menu::initBG();
    // The listener holds the menu weakly, so the resize signal does not keep a closed screen
    // alive. shared_from_this() means this cannot run from a constructor.
    std::weak_ptr<PuffetMenu> weak = std::static_pointer_cast<PuffetMenu>(shared_from_this());
    runtime().stageResized.add(
        weak,
        [weak] {
            if (auto menu = weak.lock(); menu && menu->_onStage()) menu->stageResize();
        },
        &tasks);
}

void PuffetMenu::stageResize() {
    addBG();
    update();
}

void PuffetMenu::addBG() {
    if (_onStage()) drawBG();
}

void PuffetMenu::playIn(std::function<void()> done) {
    alpha = 1;
    auto self = std::static_pointer_cast<PuffetMenu>(shared_from_this());
    std::weak_ptr<PuffetMenu> weak = self;
    auto selectNearest = [weak] {
        if (auto menu = weak.lock()) menu->selectClosestButtonToDpadCursor();
    };
    // The focus shows from the first frame; it is taken again once the screen has settled.
    selectClosestButtonToDpadCursor();
    // A given callback takes the place of the second focus call here. The timer is set before the
    // switch, so it also runs for a screen that does not slide.
    runtime().timers.setTimeout(SETTLED_MS, done ? done : selectNearest, &tasks, self);

    double* axis = nullptr;
    double from = 0;
    switch (animDir) {
    case SlideDirection::LEFT:
        axis = &x, from = -stageWidth();
        break;
    case SlideDirection::RIGHT:
        axis = &x, from = stageWidth();
        break;
    case SlideDirection::UP:
        axis = &y, from = -stageHeight();
        break;
    case SlideDirection::DOWN:
        axis = &y, from = stageHeight();
        break;
    default:
        return;
    }
    x = 0;
    y = 0;
    *axis = from;
    runtime().tweens.to(
        self, SLIDE_SECONDS,
        {platform::TweenProperty::number("x", x, 0), platform::TweenProperty::number("y", y, 0)},
        {.delay = SLIDE_DELAY, .onComplete = selectNearest, .group = &tasks});
}

void PuffetMenu::playOut(std::function<void()> done) {
    alpha = 1;
    auto self = std::static_pointer_cast<PuffetMenu>(shared_from_this());
    for (const auto& child : children()) {
        // Buttons, button containers and bitmaps fade; other children, such as the drawn
        // background, only travel with the screen.
        const bool fades = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child) ||
                           std::dynamic_pointer_cast<zarn::ui::MenuButtonContainer>(child) ||
                           std::dynamic_pointer_cast<platform::Bitmap>(child);
        if (!fades) continue;
        runtime().tweens.to(platform::TweenTarget(child.get(), self), FADE_SECONDS,
                            {platform::TweenProperty::number("alpha", child->alpha, 0)},
                            {.delay = FADE_DELAY, .group = &tasks});
    }
    // The slide ends at 0.8 seconds and its clear() cancels tasks, which would drop this callback
    // due at 1.1 seconds; hence the separate group.
    if (done) runtime().timers.setTimeout(SETTLED_MS, std::move(done), &_exitTasks, self);

    const double width = bg->width(), height = bg->height();
    double toX = 0, toY = 0;
    switch (animDir) {
    case SlideDirection::LEFT:
        // The screen leaves on the side opposite to where it came in: LEFT enters from -width and
        // exits to +width, so the movement keeps one direction.
        toX = width;
        break;
    case SlideDirection::RIGHT:
        toX = -width;
        break;
    case SlideDirection::UP:
        toY = height;
        break;
    case SlideDirection::DOWN:
        toY = -height;
        break;
    default:
        // Without a slide only the fade and the callback run, and clear() is not called from here.
        return;
    }
    std::weak_ptr<PuffetMenu> weak = self;
    runtime().tweens.to(
        self, SLIDE_SECONDS,
        {platform::TweenProperty::number("x", x, toX), platform::TweenProperty::number("y", y, toY)},
        {.delay = SLIDE_DELAY,
         .onComplete =
             [weak] {
                 if (auto menu = weak.lock()) menu->clear();
             },
         .group = &tasks});
}

void PuffetMenu::clear() {
    // Cancelled first, so that no tween, timer or resize acts on children while they are being
    // destroyed.
    tasks.cancelAll();
    bg->graphics.clear();
    if (bmp) {
        if (bmp->bitmapData) bmp->bitmapData->dispose();
        bmp.reset();
    }
    _detachListeners();
    // Takes the first child each time, because removal shifts the rest down and a counting index
    // would skip every second one.
    while (numChildren() > 0) {
        auto child = getChildAt(0);
        if (auto button = std::dynamic_pointer_cast<zarn::ui::MenuButton>(child)) {
            button->destroy();
        } else if (auto container = std::dynamic_pointer_cast<zarn::ui::MenuButtonContainer>(child)) {
            for (const auto& inner : container->children())
                if (auto innerButton = std::dynamic_pointer_cast<zarn::ui::MenuButton>(inner))
                    innerButton->destroy();
            // Emptied after the loop, as removing children inside it would change the list being
            // walked.
            container->removeChildren();
        }
        removeChildAt(0);
    }
}

void PuffetMenu::respondKeys(zarn::BroadcastEvent& event) {
    zarn::ui::Menu::respondKeys(event);
    // Acts as escape only on a fully opaque, visible menu whose cursor is not captured, after the
    // base class has handled the key.
    if (event.keyCode == KEY_D && !dpadCursorIsCaptured && visible && alpha == 1 && core) core->escapeKey();
}

} // namespace puffet

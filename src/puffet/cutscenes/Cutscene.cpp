#include "puffet/cutscenes/Cutscene.h"

#include "platform/Runtime.h"
#include "puffet/base/ButtonColour.h"
#include "puffet/base/PuffetMenuButton.h"
#include "puffet/levelpacks/QuendleFinal.h"

#include <algorithm>
#include <utility>

namespace puffet::cutscenes {

namespace {

constexpr double PLAY_IN_DELAY = 0.5, PLAY_IN_SECONDS = 0.6;
constexpr int BUTTON_DROP = 288; // nine tiles below the middle
constexpr bool WORLD_PICTURE_SMOOTHING = true;

platform::Runtime& runtime() {
    return *platform::Runtime::current();
}

} // namespace

Cutscene::Cutscene()
    : scene(std::make_shared<IntroScene>()), btnNext(std::make_shared<PuffetMenuButton>("next")) {
    addChild(scene);
    initAndAddTo(*btnNext, ButtonColour::PURPLE, *buttons, "next");
    addChild(buttons);
    initAnimation();
}

void Cutscene::initAnimation() {
    for (const char* name : IntroScene::CHILD_NAMES) {
        auto child = scene->child(name);
        child->visible = false;
        child->alpha = 0;
    }
}

void Cutscene::showFrame(int step) {
    if (step >= 1 && step <= _stepCount()) {
        for (const Fade& fade : _fades(step)) {
            auto child = scene->child(fade.child);
            if (fade.to > 0) scene->cutPictures(fade.child);
            std::function<void()> then;
            if (fade.plays)
                then = [this, weak = std::weak_ptr(child)] {
                    if (auto clip = weak.lock()) clip->play(&tasks);
                };
            _fadeTo(child, fade.to, fade.delay, FADE_SECONDS, std::move(then));
        }
        _afterwards(step);
    }
    ++currentIntroFrame;
}

void Cutscene::_afterwards(int) {}

void Cutscene::_fadeTo(const std::shared_ptr<platform::DisplayObject>& target, double to, double delay,
                       double seconds, std::function<void()> then) {
    std::weak_ptr<platform::DisplayObject> weak = target;
    // The newest fade of a child wins, even over one still waiting out its delay, so a player who presses
    // on quickly never finds an earlier step's picture coming back.
    platform::TweenOptions options{.delay = delay, .overwrite = platform::Overwrite::All, .group = &tasks};
    if (to > 0)
        options.onStart = [weak] {
            if (auto object = weak.lock()) object->visible = true;
        };
    options.onComplete = [weak, to, then = std::move(then)] {
        if (auto object = weak.lock(); object && to <= 0) object->visible = false;
        if (then) then();
    };
    // Guarded by the target itself, so a step can fade children while the screen is being constructed.
    runtime().tweens.to(target, seconds, {platform::TweenProperty::number("alpha", target->alpha, to)},
                        std::move(options));
}

void Cutscene::_later(int64_t ms, std::function<void(MenuHost&)> action) {
    // The timer belongs to the screen's tasks, so it dies with the screen; nothing else cancels it.
    runtime().timers.setTimeout(
        ms,
        [action = std::move(action)] {
            if (core) action(*core);
        },
        &tasks);
}

void Cutscene::initBG() {
    PuffetMenu::initBG();
    update();
}

void Cutscene::addBG() {
    if (!_onStage()) return;
    drawBG();
    if (bmp) {
        addChildAt(bmp, 1); // just above bg
    } else if (const std::string* name = _worldPictureName()) {
        if (_fadingIn) {
            _takeWorldPicture();
        } else {
            levelpacks::QuendleFinal::pack().prepareImage(*name);
            runtime().prepareOpaqueLayer();
            _drawWorldPictureAhead();
        }
    }
}

void Cutscene::_drawWorldPictureAhead() {
    runtime().timers.clear(_aheadTimer);
    // Looked for each frame until the worker has it, unless the fade comes first.
    _aheadTimer = runtime().timers.setInterval(
        1000 / platform::FrameClock::STEPS_PER_SECOND,
        [this] {
            const std::string* name = _worldPictureName();
            const auto picture =
                name && !_fadingIn ? levelpacks::QuendleFinal::pack().decodedImage(*name) : nullptr;
            if (!picture && !_fadingIn) return;
            runtime().timers.clear(std::exchange(_aheadTimer, 0));
            if (!picture || !_onStage()) return;
            platform::Bitmap placed(picture, WORLD_PICTURE_SMOOTHING);
            _placeWorldPicture(placed);
            runtime().drawAhead(picture, platform::Matrix(placed.transform()).concat(concatenatedMatrix()),
                                placed.smoothing);
        },
        &tasks);
}

const std::string* Cutscene::_worldPictureName() {
    const auto& worlds = levelpacks::QuendleFinal::pack().worlds();
    return worlds.empty() ? nullptr : &worlds.front().background;
}

void Cutscene::_takeWorldPicture() {
    _fadingIn = true;
    if (bmp || !_onStage()) return;
    const std::string* name = _worldPictureName();
    if (!name) return;
    if (auto picture = levelpacks::QuendleFinal::pack().image(*name)) {
        bmp = std::make_shared<platform::Bitmap>(picture, WORLD_PICTURE_SMOOTHING);
        addChildAt(bmp, 1); // just above bg
        update();
    }
}

void Cutscene::clear() {
    // The world's picture is the pack's, kept for the level that follows: let go of it, not disposed.
    bmp.reset();
    PuffetMenu::clear();
}

void Cutscene::update() {
    if (!_onStage()) return;
    if (bmp) _placeWorldPicture(*bmp);
    align(*scene, "C_ABS", "C_ABS");
    align(*buttons, "C", "C_ABS", 0, BUTTON_DROP);
}

void Cutscene::_placeWorldPicture(platform::Bitmap& picture) const {
    if (!picture.bitmapData || picture.bitmapData->width() == 0 || picture.bitmapData->height() == 0) return;
    const double W = stageWidth(), H = stageHeight(), side = std::max(W, H);
    picture.scaleX = side / picture.bitmapData->width();
    picture.scaleY = side / picture.bitmapData->height();
    picture.x = (W - side) / 2;
    picture.y = (H - side) / 2;
}

void Cutscene::playIn(std::function<void()> done) {
    // A fade in place, whatever slide is set; the focus shows on Next from the start.
    alpha = 0;
    selectClosestButtonToDpadCursor();
    auto self = std::static_pointer_cast<Cutscene>(shared_from_this());
    std::weak_ptr<Cutscene> weak = self;
    runtime().tweens.to(self, PLAY_IN_SECONDS, {platform::TweenProperty::number("alpha", alpha, 1)},
                        {.delay = PLAY_IN_DELAY,
                         .onStart =
                             [weak] {
                                 if (auto screen = weak.lock()) screen->_takeWorldPicture();
                             },
                         .onComplete = std::move(done),
                         .group = &tasks});
}

void Cutscene::playOut(std::function<void()> done) {
    for (const char* name : IntroScene::CHILD_NAMES)
        _fadeTo(scene->child(name), 0, 0, FADE_SECONDS);
    PuffetMenu::playOut(std::move(done));
}

void Cutscene::_click(platform::MouseEvent& event) {
    auto* button = dynamic_cast<zarn::ui::MenuButton*>(event.target);
    if (button && button->funcRef == "next") showFrame(currentIntroFrame);
}

} // namespace puffet::cutscenes

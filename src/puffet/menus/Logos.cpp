#include "puffet/menus/Logos.h"

#include "platform/Runtime.h"
#include "puffet/base/SheetImage.h"

namespace puffet::menus {

namespace {

constexpr double FADE_SECONDS = 0.4;
constexpr int64_t TITLE_AFTER_MS = 6000;
constexpr int64_t SETTLED_MS = 1100;
constexpr double SLIDE_SECONDS = 0.6;

std::shared_ptr<platform::Bitmap> logo(const char* key) {
    auto picture = sheetPicture(key);
    picture->alpha = 0;
    return picture;
}

} // namespace

Logos::Logos() : logoKelvorn(logo("logo_kelvorn")), logoPlr(logo("logo_plr")) {
    addChild(logoKelvorn);
    addChild(logoPlr);
}

void Logos::initBG() {
    addBG();
    align(*logoKelvorn, "C", "C");
    align(*logoPlr, "C", "C");

    platform::Runtime& runtime = *platform::Runtime::current();
    auto self = std::static_pointer_cast<Logos>(shared_from_this());
    // Four fades of their own: none may cut another short.
    struct Fade {
        platform::Bitmap& picture;
        double to, delay;
    };
    for (const Fade& fade : {Fade{*logoKelvorn, 1, 0}, Fade{*logoKelvorn, 0, 2.5}, Fade{*logoPlr, 1, 3.0},
                             Fade{*logoPlr, 0, 5.5}})
        runtime.tweens.to(platform::TweenTarget(&fade.picture, self), FADE_SECONDS,
                          {platform::TweenProperty::number("alpha", fade.picture.alpha, fade.to)},
                          {.delay = fade.delay, .overwrite = platform::Overwrite::None, .group = &tasks});
    runtime.timers.setTimeout(
        TITLE_AFTER_MS,
        [] {
            animDir = SlideDirection::UP;
            if (core) core->showMenu("start");
        },
        &tasks, self);
}

void Logos::playIn(std::function<void()> done) {
    alpha = 1;
    platform::Runtime& runtime = *platform::Runtime::current();
    auto self = std::static_pointer_cast<Logos>(shared_from_this());
    double* axis = nullptr;
    double from = 0;
    switch (animDir) {
    case SlideDirection::LEFT:
        axis = &x, from = -bg->width();
        break;
    case SlideDirection::RIGHT:
        axis = &x, from = bg->width();
        break;
    case SlideDirection::UP:
        axis = &y, from = -bg->height();
        break;
    case SlideDirection::DOWN:
        axis = &y, from = bg->height();
        break;
    default:
        break;
    }
    if (axis) {
        *axis = from;
        runtime.tweens.to(
            self, SLIDE_SECONDS,
            {platform::TweenProperty::number("x", x, 0), platform::TweenProperty::number("y", y, 0)},
            {.group = &tasks});
    }
    if (done) runtime.timers.setTimeout(SETTLED_MS, std::move(done), &tasks, self);
}

} // namespace puffet::menus

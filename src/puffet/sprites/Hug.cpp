/*
 * Plays a short animation by swapping one child bitmap for the next on a repeating timer, with the
 * pictures fetched up front in the constructor.
 */
#include "puffet/sprites/Hug.h"

#include "platform/Runtime.h"
#include "puffet/Assets.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cstdio>

namespace puffet::sprites {

namespace {

std::string frameName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "endAnim_endAnim_%02d", number);
    return name;
}

} // namespace

Hug::Hug() {
    // Without the main sheet each slot gets an empty bitmap, so _show still has an object to add.
    for (int n = 1; n <= FRAMES; ++n)
        images[size_t(n - 1)] =
            Assets::spriteSheet && Assets::tm
                ? zarn::rendering::Render::getSprite(*Assets::spriteSheet, Assets::tm->getRect(frameName(n)))
                : std::make_shared<platform::Bitmap>();
    _show(1);
}

Hug::~Hug() {
    // The timer's callback captures this, so it must be cancelled before the object goes.
    if (platform::Runtime* runtime = platform::Runtime::current(); runtime && fInt)
        runtime->timers.clear(fInt);
}

void Hug::play() {
    platform::Runtime* runtime = platform::Runtime::current();
    // A non-zero fInt means the timer is running, so a second call does not start another.
    if (!runtime || fInt) return;
    fInt = runtime->timers.setInterval(100, [this] { advance(); });
}

void Hug::advance() {
    ++frame;
    // Ten ticks take frame from 1 to 11; the next makes it 12, which stops the timer and leaves
    // picture 11 in place.
    if (frame < FRAMES + 1) {
        removeChildren();
        _show(frame);
        return;
    }
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->timers.clear(fInt);
    fInt = 0;
}

void Hug::_show(int number) {
    addChild(images[size_t(number - 1)]);
}

} // namespace puffet::sprites

/*
 * Turns a clip document into one child sprite per entry and poses those sprites from their keys.
 * The sprites and the document's children share an index, and both posing and picture cutting rely
 * on it. While the clip plays, a frame listener moves the time on by one step and passes it to
 * gotoTime(), which writes the pose; a direct call to gotoTime() takes the same path. Pictures are
 * independent of motion, so a clip can be posed before it has any.
 */
#include "ui/SceneClip.h"

#include "platform/Bitmap.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"
#include "zarn2D/rendering/Render.h"

#include <cmath>
#include <utility>

namespace zarn::ui {

namespace {

using Key = ClipDocument::Key;

// The value of one property at time t: held before the first key that sets it and after the last,
// eased between the two keys around t by the later key's easing.
std::optional<double> valueAt(const std::vector<Key>& keys, std::optional<double> Key::*field, double t) {
    // The walk stops at the first later key that sets the field, so keys must be in ascending t.
    // Keys that leave the field unset are skipped, so x and alpha may have different neighbours at
    // the same t.
    const Key* before = nullptr;
    for (const Key& key : keys) {
        if (!(key.*field)) continue;
        if (key.t <= t) {
            before = &key;
            continue;
        }
        if (!before) return key.*field;
        const double span = key.t - before->t;
        // With 10 at t = 1, 20 at t = 3 and a linear ease, t = 2 gives p = 0.5 and the result 15.
        const double p = span > 0 ? key.ease((t - before->t) / span) : 1;
        return *(before->*field) + (*(key.*field) - *(before->*field)) * p;
    }
    return before ? before->*field : std::nullopt;
}

} // namespace

SceneClip::SceneClip(ClipDocument document, const platform::BitmapData* sheet,
                     const rendering::TextureMap* atlas)
    : _document(std::move(document)) {
    for (const auto& child : _document.children) {
        auto node = std::make_shared<platform::Sprite>();
        node->name = child.name;
        node->mouseEnabled = false;
        addChild(node);
        _children.push_back(node);
    }
    mouseEnabled = false;
    mouseChildren = false;
    gotoTime(0);
    if (sheet && atlas) cutPictures(*sheet, *atlas);
}

void SceneClip::cutPictures(const platform::BitmapData& sheet, const rendering::TextureMap& atlas) {
    // The flag is set before any cutting, so a second call adds no second picture to a child.
    if (std::exchange(_cut, true)) return;
    for (size_t i = 0; i < _children.size(); ++i) {
        const std::string& image = _document.children[i].image;
        if (image.empty()) continue;
        auto picture = std::make_shared<platform::Bitmap>(
            rendering::Render::getSpriteData(sheet, atlas.getRect(image)), true);
        // Rounding down keeps the offset whole for odd sizes: a picture 33 wide sits at x = -16,
        // not -16.5.
        picture->x = -std::floor(picture->bitmapData->width() / 2.0);
        picture->y = -std::floor(picture->bitmapData->height() / 2.0);
        _children[i]->addChild(picture);
    }
}

SceneClip::~SceneClip() {
    stop();
}

void SceneClip::play(platform::TaskGroup* group) {
    platform::Runtime* runtime = platform::Runtime::current();
    // A clip that already plays keeps its one listener; a second would advance it twice per frame.
    if (!runtime || _frameListener) return;
    // The callback holds the clip weakly, so playing does not keep it alive. shared_from_this()
    // needs a clip already owned by a shared_ptr, which rules out calling play() from the
    // constructor.
    std::weak_ptr<SceneClip> self = std::static_pointer_cast<SceneClip>(shared_from_this());
    _frameListener = runtime->addFrameListener(
        self,
        [self] {
            if (auto clip = self.lock()) clip->_advance();
        },
        group);
}

void SceneClip::stop() {
    if (!_frameListener) return;
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->removeFrameListener(_frameListener);
    // Cleared even when the runtime is gone, so playing() turns false either way.
    _frameListener = 0;
}

void SceneClip::_advance() {
    gotoTime(_time + 1.0 / platform::FrameClock::STEPS_PER_SECOND);
}

void SceneClip::gotoTime(double seconds) {
    const double length = _document.length, loop = length - _document.loopFrom;
    // Only a time past the end wraps: with length 5 and loopFrom 2, 6 becomes 2 + fmod(1, 3) = 3.
    // Without a loop span the clip rests at its length.
    if (seconds > length)
        seconds = loop > 0 ? _document.loopFrom + std::fmod(seconds - length, loop) : length;
    _time = seconds;
    for (size_t i = 0; i < _children.size(); ++i) {
        const auto& keys = _document.children[i].keys;
        platform::Sprite& node = *_children[i];
        // A property that no key sets gives no value, and the node keeps the one it has.
        if (auto v = valueAt(keys, &Key::x, seconds)) node.x = *v;
        if (auto v = valueAt(keys, &Key::y, seconds)) node.y = *v;
        if (auto v = valueAt(keys, &Key::scaleX, seconds)) node.scaleX = *v;
        if (auto v = valueAt(keys, &Key::scaleY, seconds)) node.scaleY = *v;
        if (auto v = valueAt(keys, &Key::rotation, seconds)) node.rotation = *v;
        if (auto v = valueAt(keys, &Key::alpha, seconds)) node.alpha = *v;
    }
}

} // namespace zarn::ui

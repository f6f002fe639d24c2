/*
 * Drives playback from a frame listener: each display frame adds fps to a counter, and at 1 the
 * sequence steps on and the image filed under its frame's name is shown. Images must therefore be
 * loaded under the names the sequences use. When a step lands on frame 0, onComplete decides
 * whether to stop, return or play a named sequence. play and stop pair the playing flag with the
 * listener, and dispose stops before it releases images.
 */
#include "zarn2D/rendering/AnimatedBitmap.h"

#include "platform/Runtime.h"
#include "zarn2D/rendering/SharedRegions.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cmath>
#include <set>

namespace zarn::rendering {

AnimatedBitmap::AnimatedBitmap(std::shared_ptr<platform::BitmapData> first, bool smooth)
    : platform::Bitmap(std::move(first), smooth) {}

AnimatedBitmap::~AnimatedBitmap() {
    // Qualified because an override in a derived class can no longer run during destruction.
    AnimatedBitmap::stop();
}

void AnimatedBitmap::loadTextureMap(const platform::BitmapData& sheet, const TextureMap& atlas) {
    for (const auto& [key, rect] : atlas.sprites)
        frames[key] = SharedRegions::cut(sheet, rect);
}

void AnimatedBitmap::addToFPS() {
    fpsCount += fps;
    if (fpsCount >= 1) {
        // Any excess is dropped, so an fps above 1 still gives one step per display frame.
        fpsCount = 0;
        nextFrame();
    }
}

void AnimatedBitmap::nextFrame() {
    if (!currentSequence) return;
    currentSequence->nextFrame();
    if (currentSequence->currentFrame == 0) {
        if (onComplete == STOP) {
            if (playing) stop();
        } else if (onComplete == defaultSequence) {
            // A looping default sequence passes through here too, since playSequence sets
            // onComplete to its name; an override of _returnToDefault sees each of its wraps.
            _returnToDefault();
        } else {
            playSequence(onComplete);
        }
    }
    // After a stop the sequence already stands at frame 0, but skipping the update leaves the last
    // image on show.
    if (playing) update();
}

void AnimatedBitmap::update() {
    if (!currentSequence) return;
    const double cursor = std::floor(currentSequence->currentFrame);
    if (cursor < 0 || cursor >= static_cast<double>(currentSequence->frames.size())) {
        bitmapData = nullptr;
        return;
    }
    const auto found = frames.find(currentSequence->getCurrentFrame());
    bitmapData = found == frames.end() ? nullptr : found->second;
}

void AnimatedBitmap::addSequence(std::shared_ptr<FrameSequence> sequence, const std::string& name) {
    sequences[name] = std::move(sequence);
}

void AnimatedBitmap::playDefaultSequence() {
    playSequence(defaultSequence);
}

void AnimatedBitmap::playSequence(const std::string& name) {
    const auto found = sequences.find(name);
    if (found == sequences.end()) return;
    currentSequence = found->second;
    currentSequence->setFrame(0);
    update();
    onComplete = name;
    play();
}

void AnimatedBitmap::playSequenceAndReturn(const std::string& name) {
    playSequence(name);
    // Must follow playSequence, which sets onComplete to the name for looping. With an unknown
    // name the current sequence carries on and takes this ending.
    onComplete = defaultSequence;
}

void AnimatedBitmap::playSequenceAndStop(const std::string& name) {
    playSequence(name);
    onComplete = STOP;
}

void AnimatedBitmap::play() {
    // A second call must not add a second listener, which would double the speed.
    if (playing) return;
    _runtime = platform::Runtime::current();
    if (_runtime) _frameListener = _runtime->addFrameListener(_alive, [this] { addToFPS(); });
    playing = true;
}

void AnimatedBitmap::stop() {
    if (!playing) return;
    // The stored pointer is used only while it is still the current runtime; otherwise that
    // runtime may be gone, and the listener id is merely forgotten.
    if (_frameListener && _runtime && _runtime == platform::Runtime::current())
        _runtime->removeFrameListener(_frameListener);
    _frameListener = 0;
    _runtime = nullptr;
    playing = false;
}

void AnimatedBitmap::_goto(double frame, const std::string& sequenceName) {
    if (!sequenceName.empty()) {
        const auto found = sequences.find(sequenceName);
        if (found != sequences.end()) {
            currentSequence = found->second;
            onComplete = sequenceName;
        }
    }
    if (!currentSequence) return;
    currentSequence->setFrame(frame);
    update();
}

void AnimatedBitmap::gotoAndPlay(double frame, const std::string& sequenceName) {
    _goto(frame, sequenceName);
    play();
}

void AnimatedBitmap::gotoAndStop(double frame, const std::string& sequenceName) {
    stop();
    _goto(frame, sequenceName);
}

void AnimatedBitmap::dispose() {
    stop();
    // Several names may hold the same image, and the set lets each be disposed once. Shared
    // regions enter it as well, so the check on the shown image below leaves them alone.
    std::set<platform::BitmapData*> released;
    for (auto& [name, image] : frames)
        if (image && released.insert(image.get()).second && !SharedRegions::isShared(image.get()))
            image->dispose(); // a shared region goes once its last holder lets go
    bool shownIsFrame = released.contains(bitmapData.get());
    // The shown image may not come from frames, as with the one given to the constructor.
    if (bitmapData && !shownIsFrame) bitmapData->dispose();
    frames.clear();
    sequences.clear();
    currentSequence = nullptr;
    defaultSequence.clear();
    onComplete.clear();
    bitmapData = nullptr;
}

std::function<void()> AnimatedBitmap::keepState() {
    auto self = std::static_pointer_cast<AnimatedBitmap>(shared_from_this());
    // Copied as a number because the sequence is held by pointer and its position keeps moving
    // after this call. The returned function also holds the object itself, keeping it alive.
    const double frame = currentSequence ? currentSequence->currentFrame : 0;
    return [self, shown = bitmapData, sequence = currentSequence, frame, onComplete = onComplete,
            playing = playing, fpsCount = fpsCount, runtime = _runtime, listener = _frameListener] {
        self->_runtime = runtime;
        self->_frameListener = listener;
        self->bitmapData = shown;
        self->currentSequence = sequence;
        if (sequence) sequence->currentFrame = frame;
        self->onComplete = onComplete;
        self->playing = playing;
        self->fpsCount = fpsCount;
    };
}

} // namespace zarn::rendering

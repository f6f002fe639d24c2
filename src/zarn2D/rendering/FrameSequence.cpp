/*
 * Steps a cursor through a list of frame names: getFrame and nextFrame move it and share one range
 * test, while getCurrentFrame reads without that test and needs a cursor inside the list.
 */
#include "zarn2D/rendering/FrameSequence.h"

#include <cmath>

namespace zarn::rendering {

const std::string& FrameSequence::getCurrentFrame() const {
    return frames[static_cast<size_t>(std::floor(currentFrame))];
}

const std::string& FrameSequence::getFrame(double n) {
    currentFrame = n;
    return _atCursorOrFirst();
}

const std::string& FrameSequence::nextFrame() {
    currentFrame += 1;
    return _atCursorOrFirst();
}

const std::string& FrameSequence::_atCursorOrFirst() {
    if (currentFrame < 0 || currentFrame >= static_cast<double>(frames.size())) currentFrame = 0;
    return getCurrentFrame();
}

} // namespace zarn::rendering

#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace zarn::rendering {

// An ordered list of frame names with a cursor; the empty name "" shows nothing. Holds at least one frame.
class FrameSequence {
public:
    FrameSequence(std::initializer_list<std::string> names) : frames(names) {}
    explicit FrameSequence(std::vector<std::string> names) : frames(std::move(names)) {}

    double currentFrame = 0; // read through its floor
    std::vector<std::string> frames;

    const std::string& getCurrentFrame() const;
    // Moves the cursor to n; outside the list the cursor goes back to 0 and the first name is given.
    const std::string& getFrame(double n = 0);
    // Moves the cursor without a test; callers keep it inside the list.
    void setFrame(double n) { currentFrame = n; }
    // One step on, wrapping to 0 after the last name.
    const std::string& nextFrame();

private:
    const std::string& _atCursorOrFirst();
};

} // namespace zarn::rendering

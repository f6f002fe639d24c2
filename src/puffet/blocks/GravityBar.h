#pragma once

#include "platform/Rectangle.h"
#include "puffet/base/PuffetBlock.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace puffet::blocks {

// What the swinger and the rotators share: a bar that never slides but takes a new placement around
// its rest rectangle whenever gravity changes, jumping there in one step. Its picture holds one frame
// per gravity key; the first step that shows a new frame crushes the character in any tile of the new
// placement. It stays dynamic so the stage steps it, yet at zero velocity it is an ordinary obstacle.
class GravityBar : public PuffetBlock {
public:
    // The frame name for each gravity key, as (key code, main-sheet region) pairs.
    using Frames = std::array<std::pair<int, std::string>, 4>;

    GravityBar(std::string className, Frames frames);

    Frames frames;
    std::string newName; // the frame the last placement asked for

    // The frame shown under a gravity key; "" for a value that is no gravity key.
    std::string frameOf(int gravity) const;

    // The four-frame picture, showing the frame named by spriteName (none when it names no frame).
    void initGfx() override;

protected:
    // The rectangle and frame for a gravity key, or nothing for a value that is no gravity key.
    virtual std::optional<platform::Rectangle> _placement(int gravity) const = 0;
    // Moves the bar to the placement of the current gravity; on a change of frame, shows it and crushes
    // the character found in any tile it now covers.
    void _place();

private:
    void _crush();
};

} // namespace puffet::blocks

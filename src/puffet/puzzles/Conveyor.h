#pragma once

#include "platform/BitmapData.h"
#include "platform/Rectangle.h"
#include "puffet/base/PuffetBlock.h"

#include <array>
#include <string>

namespace puffet::puzzles {

// An animated strip of conveyor belt. Its picture loops over four frames cut from a 4 x 4-tile cell of
// the main sheet, drawn once at creation. The plain conveyor is only a wall; the four directional ones
// (ConveyorUp and its siblings) drive a character lying wholly inside them along their direction.
class Conveyor : public PuffetBlock {
public:
    Conveyor();

    // The sheet tiles of each piece, by frame (index 0 is frame 1): a one-tile conveyor's, and the start,
    // middle and end of a vertical and of a horizontal strip.
    std::array<platform::Rectangle, 4> rect_single, rect_verttop, rect_vertcenter, rect_vertbottom,
        rect_horzleft, rect_horzcenter, rect_horzright;

    void initGfx() override;
    // Fill the tile rectangles of one layout from the cell of spriteName (an art name replaces it; a
    // bitmap serves as the whole cell) and store "frame1" to "frame4" in the picture. The vertical
    // layout keeps frame k in column k-1 of the cell, the horizontal one in row k-1.
    void getFramesVert(const std::string& artName = "", const platform::BitmapData* source = nullptr);
    void getFramesHorz(const std::string& artName = "", const platform::BitmapData* source = nullptr);

protected:
    Conveyor(std::string className, std::string artName);
    // Sets a character's velocity through the engine's setters, which keep the ranges of its last
    // slide: along that slide's axis it is driven, across it it stops.
    static void _drive(zarn::ZarnObj& body, double vx, double vy);

private:
    void _storeFrames(bool vertical, const std::string& artName, const platform::BitmapData* source);
};

} // namespace puffet::puzzles

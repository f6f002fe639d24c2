#pragma once

#include "platform/MouseEvent.h"
#include "platform/Point.h"
#include "platform/Sprite.h"
#include "puffet/blocks/FourDir.h"

#include <memory>
#include <string>

namespace puffet::blocks {

// A four-way loose block that a press on it and a release anywhere also push, toward the nearest of
// the four directions of the drag, in level terms.
class Draggable : public FourDir {
public:
    Draggable();
    ~Draggable() override;

    std::string moveDir;       // the last drag: "T" up, "B" down, "L" right, "R" left
    platform::Point mouseDown; // screen coordinates of the last press
    platform::Point mouseUp;   // and of the last release

    // Copies its three pictures out of the sheet, to redraw during play without it.
    void initGfx() override;
    // The press on the block: listens for the next release anywhere.
    void listenForUp(platform::MouseEvent& event);
    // The release: a slide toward the drag's direction.
    void onUp(platform::MouseEvent& event);
    void die() override;

    // The arrow key code of the drag from one point to another, screen y pointing down; on an exact
    // diagonal the sector clockwise of it wins, and no drag at all gives left.
    static int dragDirection(const platform::Point& from, const platform::Point& to);

private:
    void _redraw(const std::shared_ptr<platform::BitmapData>& art, const char* artName);
    void _stopListening();

    std::shared_ptr<platform::BitmapData> _idleArt, _activeArt;
    int _downListener = 0, _upListener = 0;
    std::weak_ptr<platform::Sprite> _releaseRoot;
};

} // namespace puffet::blocks

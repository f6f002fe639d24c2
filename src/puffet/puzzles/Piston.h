#pragma once

#include "platform/Point.h"
#include "platform/Rectangle.h"
#include "puffet/base/PuffetBlock.h"

#include <memory>
#include <string>

namespace puffet::puzzles {

// A solid bar that follows the switch or button it is linked to: on extends it to its rest rectangle
// over half a second, pushing movable bodies out of the way; off retracts it into the one tile beyond
// its base side, where it is not collidable. Its rectangle is its true position; the picture is shown
// through a window that slides with it, so that retracted only the head's last 5 px show.
class Piston : public PuffetBlock {
public:
    // The plain piston: it retracts toward the right and is drawn as a grey fill, without a window.
    Piston();

    platform::Rectangle pistonRect; // the window onto the picture, in picture coordinates

    // The rectangle's corner; writing moves only the picture, to the nearest whole pixel.
    double x() const override { return rect().x; }
    void setX(double v) override;
    double y() const override { return rect().y; }
    void setY(double v) override;
    // Field while the rectangle has no area, otherwise static and sticky.
    zarn::ObjType objType() const override;
    zarn::ColType colType() const override;

    void initGfx() override;
    // Records the rest rectangle, then retracts at once.
    void initPos() override;
    // Retraction toward the base side.
    virtual void hide(double duration = 0.5);
    void hideLeft(double duration = 0.5);
    void hideRight(double duration = 0.5);
    void hideUp(double duration = 0.5);
    void hideDown(double duration = 0.5);
    void show(double duration = 0.5);

    // Tween handlers: each step makes the piston collidable and puts the picture where the rectangle
    // is; the ends clear the pistons' moving flag and let the level settle again.
    void _onUpdate();
    void _onCompleteHide();
    void _onCompleteShow();

protected:
    // A directional piston: it retracts toward `baseSide` ("LEFT", "RIGHT", "UP" or "DOWN") and is
    // drawn with the piston art of `artName` at its rest size, seen through the window.
    Piston(std::string className, std::string baseSide, const std::string& artName);

    std::string _baseSide;
    bool _hasWindow;

private:
    // Everything a move tweens.
    struct Pose {
        platform::Rectangle window;
        platform::Point offset; // of the picture inside the body
        platform::Rectangle rect;
    };
    Pose _pose() const;
    void _hideToward(const std::string& side, double duration);
    // Starts the move, replacing a running one (whose end then never runs); a duration of 0 arrives
    // at once.
    void _moveTo(const Pose& target, double duration, void (Piston::*onComplete)());

    platform::Point _offset;
    std::shared_ptr<char> _alive = std::make_shared<char>(); // owner of the tweens
};

} // namespace puffet::puzzles

#pragma once

#include "platform/Point.h"
#include "platform/Rectangle.h"

namespace platform {
class Bitmap;
class DisplayObject;
class Sprite;
} // namespace platform

namespace zarn {
class ZarnObj;
}

namespace puffet {

// The arithmetic of the level's camera. The level sits in a container placed at the screen centre that
// carries the world's rotation; the camera moves the level inside it so that the point under the
// container's origin is the character's centre, looking ahead along its motion, easing there, never
// showing beyond the level's edges whichever way the world is turned, on whole pixels, and shaken when
// blocks land. Positions are pixels in the container's coordinates.
class PuffetCamera {
public:
    double cameraAcceleration = 0.1;       // share of the remaining distance covered per update
    double cameraSnap = 0.1;               // pixels: a shorter step lands on the goal at once
    double cameraLead = 0.25;              // look-ahead, tiles per pixel-per-frame of the target's velocity
    int cameraWidth = 0, cameraHeight = 0; // the view: the screen's size
    int levelWidth = 0, levelHeight = 0;
    double cameraScale = 1;                          // the zoom now applied
    platform::Sprite* cameraContainer = nullptr;     // the rotated container at the screen centre
    platform::DisplayObject* cameraObject = nullptr; // what moves: the level
    const zarn::ZarnObj* cameraTarget = nullptr;     // what it follows: the character
    double shake = 0;                                // shake strength of this update
    platform::Point stageCenterPos;                  // the screen centre
    platform::Point cameraTargetPos;                 // the target's centre in level pixels
    platform::Point cameraTargetDistanceVec;         // level centre minus target centre
    platform::Point cameraObjectCenterPos;           // the level's centre
    platform::Point cameraMoveTargetPos;             // the goal: where the level should stand
    platform::Point cameraStepTargetPos;             // where it stands after this update

    // The goal without look-ahead, the container put at the screen centre.
    void setToCameraTarget();
    // A jump to the goal, look-ahead and edges included.
    void moveToCameraTarget();
    // One eased update toward the goal.
    void followCameraTarget();
    void stepTowards();
    void roundCameraPos();
    // The point held where the level's edges stay at or beyond the screen's; a level smaller than the
    // view along an axis is centred on it. The view's sides swap while the world lies on its side.
    platform::Point clamp(platform::Point p) const;
    // The level's size: its background's when it has one, else its bounds'.
    void setLevelBounds(const platform::Bitmap* background, const platform::Rectangle& bounds);
    void setStageBounds(int width, int height);
    // The zoom; a change makes the camera jump rather than ease.
    void setScale(double value);
    void addShake();
    void update();
    void destroy();

private:
    void _lead();
};

} // namespace puffet

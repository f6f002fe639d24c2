/*
 * Keeps a target in view by moving the level picture, cameraObject, inside a container pinned to
 * the middle of the stage. A wanted position is computed from the target, led ahead by its
 * velocity and clamped to the level edges; it is then taken at once or approached in steps, and
 * update writes it to the object. Level and stage bounds must be set first, because the centring
 * and the clamp read them. Rounding and shake change the object directly, so they belong after
 * update, which would overwrite them.
 */
#include "puffet/base/PuffetCamera.h"

#include "platform/Bitmap.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "puffet/Config.h"
#include "puffet/base/PuffetKeyController.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/math/Rounding.h"
#include "zarn2D/rendering/Render.h"

#include <algorithm>
#include <cmath>

namespace puffet {

namespace {

double tile() {
    return zarn::rendering::Render::defaultTileSize;
}

// The world lies on its side while gravity pulls left or right, unless tilt turns only the background.
bool isUpright() {
    const int gravity = PuffetKeyController::currentGravity;
    return Config::accelerometerActive() || (gravity != Config::gameKey_A && gravity != Config::gameKey_D);
}

// v held within centre ± spare / 2, the limits cut toward 0.
double hold(double v, double centre, double spare) {
    // The spare must not be negative, or low would exceed high, which std::clamp does not allow;
    // the caller floors it at 0.
    const double low = std::trunc(centre - spare / 2), high = std::trunc(centre + spare / 2);
    return std::clamp(v, low, high);
}

} // namespace

void PuffetCamera::setToCameraTarget() {
    if (!cameraTarget) return;
    const double s = cameraScale;
    const platform::Rectangle& r = cameraTarget->rect();
    cameraTargetPos = {cameraTarget->x() + r.width / 2, cameraTarget->y() + r.height / 2};
    cameraTargetDistanceVec = {cameraObjectCenterPos.x - cameraTargetPos.x,
                               cameraObjectCenterPos.y - cameraTargetPos.y};
    if (cameraContainer) {
        cameraContainer->x = stageCenterPos.x;
        cameraContainer->y = stageCenterPos.y;
    }
    // The sum comes down to minus the target's centre times the scale, which puts that centre on
    // the container's origin. With a level centre of 320, a target at 400 and scale 1: -320 + (320
    // - 400) = -400.
    cameraMoveTargetPos = {-cameraObjectCenterPos.x * s + cameraTargetDistanceVec.x * s,
                           -cameraObjectCenterPos.y * s + cameraTargetDistanceVec.y * s};
}

// The level moves against the target's velocity, so the view looks ahead of it. Clamping comes
// last, or the lead could push the view past the level edge. Callers make sure there is a target.
void PuffetCamera::_lead() {
    const double reach = cameraLead * tile() * cameraScale;
    cameraMoveTargetPos.x -= cameraTarget->vecX() * reach;
    cameraMoveTargetPos.y -= cameraTarget->vecY() * reach;
    cameraMoveTargetPos = clamp(cameraMoveTargetPos);
}

void PuffetCamera::moveToCameraTarget() {
    if (!cameraTarget) return;
    setToCameraTarget();
    _lead();
    cameraStepTargetPos = cameraMoveTargetPos;
    update();
}

void PuffetCamera::followCameraTarget() {
    if (!cameraTarget) return;
    setToCameraTarget();
    _lead();
    stepTowards();
    update();
}

void PuffetCamera::stepTowards() {
    if (!cameraObject) return;
    const platform::Point from{cameraObject->x, cameraObject->y};
    const platform::Point step{(cameraMoveTargetPos.x - from.x) * cameraAcceleration,
                               (cameraMoveTargetPos.y - from.y) * cameraAcceleration};
    // Steps that are a share of the remaining way would never quite arrive, so a short one jumps
    // to the goal. The step is measured, not the distance: with acceleration 0.1 and snap 0.5 the
    // jump comes within 5 px.
    if (std::hypot(step.x, step.y) < cameraSnap)
        cameraStepTargetPos = cameraMoveTargetPos;
    else
        cameraStepTargetPos = {from.x + step.x, from.y + step.y};
}

void PuffetCamera::roundCameraPos() {
    if (!cameraObject) return;
    cameraObject->x = zarn::roundHalfUp(cameraObject->x);
    cameraObject->y = zarn::roundHalfUp(cameraObject->y);
}

platform::Point PuffetCamera::clamp(platform::Point p) const {
    const double s = cameraScale;
    const bool upright = isUpright();
    // When the level lies on its side, the stage's height runs along the level's width, so the two
    // swap.
    const double viewWidth = upright ? cameraWidth : cameraHeight;
    const double viewHeight = upright ? cameraHeight : cameraWidth;
    // A 640 px level in a 480 px view at scale 1 has 160 to spare, so x stays between -400 and
    // -240. A level smaller than the view has 0 and is held centred.
    const double spareWidth = std::max(0.0, std::trunc(s * levelWidth - viewWidth));
    const double spareHeight = std::max(0.0, std::trunc(s * levelHeight - viewHeight));
    return {hold(p.x, -s * cameraObjectCenterPos.x, spareWidth),
            hold(p.y, -s * cameraObjectCenterPos.y, spareHeight)};
}

void PuffetCamera::setLevelBounds(const platform::Bitmap* background, const platform::Rectangle& bounds) {
    levelWidth = int(background ? background->width() : bounds.width);
    levelHeight = int(background ? background->height() : bounds.height);
    cameraObjectCenterPos = {levelWidth / 2.0, levelHeight / 2.0};
}

void PuffetCamera::setStageBounds(int width, int height) {
    cameraWidth = width;
    cameraHeight = height;
    stageCenterPos = {width / 2.0, height / 2.0};
}

void PuffetCamera::setScale(double value) {
    if (cameraObject && cameraContainer) {
        cameraObject->scaleX = cameraObject->scaleY = value;
        if (value != cameraScale) {
            // Stored before the move, which computes with cameraScale. The camera jumps here
            // without easing, so the new zoom shows no drift.
            cameraScale = value;
            moveToCameraTarget();
        }
    }
    cameraScale = value;
}

void PuffetCamera::addShake() {
    if (!Config::screenShake || shake <= 0 || !cameraObject) return;
    platform::Random& random = platform::Random::cosmetic();
    // For draws between 0 and 1, a shake of 1 with 32 px tiles gives a reach of 8, so up to 4 px
    // either way on each axis.
    const double reach = shake * tile() / 4;
    cameraObject->x += (random.next() - 0.5) * reach;
    cameraObject->y += (random.next() - 0.5) * reach;
}

void PuffetCamera::update() {
    if (!cameraObject) return;
    cameraObject->x = cameraStepTargetPos.x;
    cameraObject->y = cameraStepTargetPos.y;
}

// Afterwards the moving, rounding and shaking calls return at their null checks, and setScale only
// stores the value.
void PuffetCamera::destroy() {
    cameraContainer = nullptr;
    cameraObject = nullptr;
    cameraTarget = nullptr;
}

} // namespace puffet

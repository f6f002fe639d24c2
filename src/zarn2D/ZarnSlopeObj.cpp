/*
 * Gives a slope its shape in contacts: a column of varying height for boxes, and a reflecting line
 * for balls. Setting the orientation stores a surface vector made from the rectangle's size, and
 * respondToBall derives its normal from that stored vector. getColRect instead reads the live
 * rectangle, so after a resize the two agree only once the orientation is set again.
 */
#include "zarn2D/ZarnSlopeObj.h"

#include "zarn2D/math/Range.h"
#include "zarn2D/math/Trig.h"

namespace zarn {

using platform::Point;
using platform::Rectangle;

ZarnSlopeObj::ZarnSlopeObj(std::string qualifiedName) : ZarnObj(std::move(qualifiedName)) {
    _objType = ObjType::STATIC;
    _colType = ColType::STICKY;
    _shapeType = ShapeType::SLOPE;
    setSlopeType(SlopeType::BOTTOM_RIGHT);
}

void ZarnSlopeObj::setSlopeType(SlopeType type) {
    _slopeType = type;
    setSurfaceVector();
}

// Signs count y upwards, unlike the screen, so that the normal (-y, -x) points out of the solid
// half. A BOTTOM_RIGHT slope of 40 by 30 stores (40, 30), giving (-30, -40): left and up, away
// from the solid corner.
void ZarnSlopeObj::setSurfaceVector() {
    const double w = rect().width, h = rect().height;
    switch (_slopeType) {
    case SlopeType::TOP_LEFT:
        surfaceVector = {-w, -h};
        break;
    case SlopeType::TOP_RIGHT:
        surfaceVector = {-w, h};
        break;
    case SlopeType::BOTTOM_LEFT:
        surfaceVector = {w, -h};
        break;
    default:
        surfaceVector = {w, h};
        break;
    }
}

Rectangle ZarnSlopeObj::getColRect(const ZarnObj* other) const {
    const Rectangle& r = rect();
    if (!other) return r;
    const Rectangle& o = other->rect();
    // The share of the width left of the other body's centre. For a slope at x 100, 32 wide and 16
    // high, a centre at 108 gives 0.25, so a BOTTOM_RIGHT column is 4 high and stands on the
    // bottom edge; the TOP kinds hang from the top edge.
    const double p = Range(r.x, r.right()).perc(o.x + o.width / 2);
    const double h = r.height;
    switch (_slopeType) {
    case SlopeType::TOP_LEFT:
        return {r.x, r.y, r.width, h * (1 - p)};
    case SlopeType::TOP_RIGHT:
        return {r.x, r.y, r.width, h * p};
    case SlopeType::BOTTOM_LEFT:
        return {r.x, r.bottom() - h * (1 - p), r.width, h * (1 - p)};
    case SlopeType::BOTTOM_RIGHT:
        return {r.x, r.bottom() - h * p, r.width, h * p};
    default:
        return {r.x, r.y, r.width, h * p};
    }
}

// Contact is not tested here; the caller must have established it.
void ZarnSlopeObj::respondToBall(ZarnObj& ball) const {
    Point normal{-surfaceVector.y, -surfaceVector.x};
    if (Trig::getVectorLength(normal) == 0) return; // an empty slope has no surface
    Trig::normaliseVector(normal);
    const double speed = Trig::getVectorLength(ball.movementVector);
    // With the normal (-0.6, -0.8) and speed 5, the ball moves by (-3, -4).
    ball.setX(ball.x() + normal.x * speed);
    ball.setY(ball.y() + normal.y * speed);
    // Both components are read before either is set, since the reflected x and y each depend on
    // the whole incoming velocity.
    const Point reflected = Trig::reflectVector({ball.vecX(), ball.vecY()}, normal);
    ball.setVecX(reflected.x * ball.bounciness);
    ball.setVecY(reflected.y * ball.bounciness);
}

} // namespace zarn

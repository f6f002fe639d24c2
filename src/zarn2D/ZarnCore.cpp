/*
 * Settles the contact of two bodies: it filters the pair, classifies the contact, separates the
 * bodies, then changes their speeds. The classification has to come before the separation, because
 * it is read from the overlap that the push removes. A static and a dynamic body are treated
 * unequally, the static one acting as the surface, while two dynamic bodies share the push and
 * exchange velocities. The y axis points down, so a body on top of another has the smaller y.
 * Collision events go out during the push, before the speeds change.
 */
#include "zarn2D/ZarnCore.h"

#include "platform/AsciiCase.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/ZarnSlopeObj.h"
#include "zarn2D/events/CollisionEvent.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/math/Rounding.h"
#include "zarn2D/math/Trig.h"

#include <cmath>
#include <utility>

namespace zarn {

using platform::Point;
using platform::Rectangle;

// Shared by all pairs through isSideContact(). Raising it makes more low overlaps count as
// vertical contacts.
double ZarnCore::stepHeight = 0;

namespace {

bool isStatic(const ZarnObj& body) {
    return body.objType() == ObjType::STATIC;
}
bool isDynamic(const ZarnObj& body) {
    return body.objType() == ObjType::DYNAMIC;
}
bool isBall(const ZarnObj& body) {
    return body.shapeType() == ShapeType::BALL;
}
bool isSlope(const ZarnObj& body) {
    return body.shapeType() == ShapeType::SLOPE;
}

Point centre(const Rectangle& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}
Point velocity(const ZarnObj& body) {
    return {body.vecX(), body.vecY()};
}

// The static body of a pair first; A when neither is static.
template <class Body> std::pair<Body*, Body*> staticFirst(Body& a, Body& b) {
    if (isStatic(a)) return {&a, &b};
    if (isStatic(b)) return {&b, &a};
    return {&a, &b};
}

// Whether a static S and a dynamic D can touch at all: D is not exempt and S does not let it through.
bool blocks(const ZarnObj& s, const ZarnObj& d) {
    // Only the static body is asked, whereas two dynamic bodies must both agree to collide.
    return s.collides(d) && !s.allowsVec(d.movementVector);
}

// Overlaps taller than wide by at least the step height are side contacts.
bool isSideContact(const Rectangle& overlap) {
    // With a step height of 0, an overlap 3 wide and 10 tall is a side contact. With 8 it is
    // vertical, since 10 - 8 = 2 is less than 3, so the body is lifted over the edge instead of
    // stopped.
    return overlap.height - ZarnCore::stepHeight >= overlap.width;
}

// The side is the receiver's own, the one on which the collider lies: a body that hits a wall to
// its right is told RIGHT, and the wall is told LEFT.
void sendCollision(ZarnObj& receiver, ZarnObj& collider, std::string_view side) {
    EventPayload payload;
    payload.collider = &collider;
    payload.direction = std::string(side);
    EventManager::broadcast(&receiver, CollisionEvent::COLLISION, payload);
}

void roundPosition(ZarnObj& body) {
    body.setX(roundHalfUp(body.x()));
    body.setY(roundHalfUp(body.y()));
}

// Taken from the width alone, and from the collision rectangle meant for this partner, so it can
// differ between partners.
double radius(const ZarnObj& ball, const ZarnObj& other) {
    return ball.getColRect(&other).width / 2;
}

void setVelocity(ZarnObj& body, const Point& v) {
    body.setVecX(v.x * body.bounciness);
    body.setVecY(v.y * body.bounciness);
}

// Velocity into a contact: cleared, or reversed and scaled when either body is bouncy.
double contactAnswer(const ZarnObj& s, const ZarnObj& d, double into) {
    // Either body can make the contact bouncy, but the strength is always the dynamic body's
    // bounciness. The 0.5 cutoff ends the bouncing: at bounciness 0.5, a speed of 4 returns as -2,
    // while 0.8 would give -0.4 and becomes 0.
    if (s.colType() != ColType::BOUNCY && d.colType() != ColType::BOUNCY) return 0;
    const double bounced = into * -d.bounciness;
    return std::fabs(bounced) < 0.5 ? 0 : bounced;
}

} // namespace

// Call once per pair, in either order. The two pushes for dynamic pairs treat the bodies as
// equals; push() sorts its own arguments.
void ZarnCore::resolve(ZarnObj& a, ZarnObj& b) {
    if (!checkCol(a, b)) return;
    const ContactKind kind = reflectAngle(a, b);
    if (kind == ContactKind::BOX) {
        equalPush_box(a, b);
        calculateVectors(a, b, kind);
    } else if (kind == ContactKind::BALL) {
        equalPush_ball(a, b);
        calculateVectors(a, b, kind);
    } else {
        push(a, b, kind);
        // calculateVectors() takes its first argument as the surface and changes only the second
        // for these kinds, so the static body must come first.
        auto [s, d] = staticFirst(a, b);
        calculateVectors(*s, *d, kind);
    }
}

// The flags and type filters run first, so geometry is computed only for pairs that may collide.
bool ZarnCore::checkCol(const ZarnObj& a, const ZarnObj& b) {
    return a.collidable && b.collidable && collision_typeCheck(a, b) && collision_shapeCheck(a, b);
}

bool ZarnCore::collision_typeCheck(const ZarnObj& a, const ZarnObj& b) {
    const auto isField = [](const ZarnObj& body) {
        return body.colType() == ColType::FIELD || body.colType() == ColType::FIELD_WITHIN;
    };
    // A field of either kind never makes a physical contact, whatever its partner is.
    if (isField(a) || isField(b)) return false;
    if (isStatic(a) && isDynamic(b)) return blocks(a, b);
    if (isStatic(b) && isDynamic(a)) return blocks(b, a);
    // Two static bodies end here and give false.
    return isDynamic(a) && isDynamic(b) && a.collides(b) && b.collides(a);
}

// Two balls that just touch do not collide: radii 5 and 5 at distance 10 fail the strict
// comparison. Slopes are tested by their rectangles; their slant plays no part yet.
bool ZarnCore::collision_shapeCheck(const ZarnObj& a, const ZarnObj& b) {
    if (isBall(a) && isBall(b)) {
        const Point ca = centre(a.rect()), cb = centre(b.rect());
        return std::hypot(ca.x - cb.x, ca.y - cb.y) < radius(a, b) + radius(b, a);
    }
    if (isBall(a)) return collision_shapeCheck_ballBox(a, b);
    if (isBall(b)) return collision_shapeCheck_ballBox(b, a);
    return a.getColRect(&b).intersects(b.getColRect(&a));
}

// Overlapping rectangles are enough when the ball's centre lies level with the box on one axis.
// Otherwise the nearest corner must be within the radius: for radius 5, a centre 3 and 4 beyond
// the corner touches (9 + 16 = 25), while 4 and 4 misses (32), although the rectangles overlap.
bool ZarnCore::collision_shapeCheck_ballBox(const ZarnObj& ball, const ZarnObj& box) {
    if (!ball.getColRect(&box).intersects(box.getColRect(&ball))) return false;
    const Point c = centre(ball.rect()), boxCentre = centre(box.rect());
    const double dx = std::fabs(c.x - boxCentre.x), dy = std::fabs(c.y - boxCentre.y);
    const double halfWidth = box.rect().width / 2, halfHeight = box.rect().height / 2;
    if (dx <= halfWidth || dy <= halfHeight) return true;
    const double r = radius(ball, box);
    return std::pow(dx - halfWidth, 2) + std::pow(dy - halfHeight, 2) <= r * r;
}

// Names the contact without changing either body. It repeats the type filters of
// collision_typeCheck() and answers ERROR for a pair they reject.
ContactKind ZarnCore::reflectAngle(const ZarnObj& a, const ZarnObj& b) {
    const bool staticDynamic = (isStatic(a) && isDynamic(b)) || (isStatic(b) && isDynamic(a));
    if (staticDynamic) {
        auto [s, d] = staticFirst(a, b);
        if (!blocks(*s, *d)) return ContactKind::ERROR;
        const Rectangle sRect = s->getColRect(d);
        const Rectangle overlap = sRect.intersection(d->getColRect(s));
        // Comes before the side tests, which would otherwise claim corner hits. The centre must be
        // strictly outside on both axes; a true ball level with a side is handled like a box.
        if (d->trueBall && isBall(*d) && s->shapeType() == ShapeType::BOX) {
            const Point c = centre(d->rect());
            const double left = s->x(), top = s->y(), right = left + s->rect().width,
                         bottom = top + s->rect().height;
            if (c.x < left && c.y < top) return ContactKind::SLOPE_TL;
            if (c.x > right && c.y < top) return ContactKind::SLOPE_TR;
            if (c.x < left && c.y > bottom) return ContactKind::SLOPE_BL;
            if (c.x > right && c.y > bottom) return ContactKind::SLOPE_BR;
        }
        // Only balls follow the slant; a box against a slope falls through to the side tests.
        if (isBall(*d) && isSlope(*s)) return ContactKind::SLOPE_SURFACE;
        // The overlap starts at the static body's own left edge only if the other body reaches
        // over that edge. For a static body at 100..150, a body at 90..105 gives 100, hence
        // X_LEFT; one at 145..160 gives 145, hence X_RIGHT.
        if (isSideContact(overlap)) return overlap.x == sRect.x ? ContactKind::X_LEFT : ContactKind::X_RIGHT;
        return overlap.y == sRect.y ? ContactKind::Y_UP : ContactKind::Y_DOWN;
    }
    // A ball against a dynamic box counts as BOX.
    if (isDynamic(a) && isDynamic(b) && a.collides(b) && b.collides(a))
        return isBall(a) && isBall(b) ? ContactKind::BALL : ContactKind::BOX;
    return ContactKind::ERROR;
}

// Moves only the dynamic body, though both are rounded first. The overlap is measured again after
// rounding, so the direction comes from the new positions, not from the kind. Corner hits are
// therefore also pushed out along one axis.
void ZarnCore::push(ZarnObj& a, ZarnObj& b, ContactKind kind) {
    auto [s, d] = staticFirst(a, b);
    roundPosition(*s);
    roundPosition(*d);
    const Rectangle sRect = s->getColRect(d);
    const Rectangle overlap = sRect.intersection(d->getColRect(s));
    // For a ball on a slope only the rounding is done here, with no shift and no event;
    // calculateVectors() hands the ball to the slope.
    if (kind == ContactKind::SLOPE_SURFACE) return;
    if (isSideContact(overlap)) {
        if (overlap.x == sRect.x) {
            // A body at 90..105 against an edge at 100 moves back by the overlap of 5 to 85..100.
            // The zero bound then marks its right side as blocked, a state equalPush_box() can
            // pass on to a neighbour.
            d->setX(d->x() - overlap.width);
            d->_vecXrangeMod->upper = 0;
            sendCollision(*d, *s, CollisionEvent::RIGHT);
            sendCollision(*s, *d, CollisionEvent::LEFT);
        } else {
            d->setX(d->x() + overlap.width);
            d->_vecXrangeMod->lower = 0;
            sendCollision(*d, *s, CollisionEvent::LEFT);
            sendCollision(*s, *d, CollisionEvent::RIGHT);
        }
    } else if (overlap.y == sRect.y) {
        d->setY(d->y() - overlap.height);
        d->_vecYrangeMod->upper = 0;
        sendCollision(*d, *s, CollisionEvent::BOTTOM);
        sendCollision(*s, *d, CollisionEvent::TOP);
    } else {
        d->setY(d->y() + overlap.height);
        d->_vecYrangeMod->lower = 0;
        sendCollision(*d, *s, CollisionEvent::TOP);
        sendCollision(*s, *d, CollisionEvent::BOTTOM);
    }
}

// Separates two dynamic bodies along the axis of the smaller overlap, half each. The step height
// is ignored here, and a square overlap is resolved vertically.
void ZarnCore::equalPush_box(ZarnObj& a, ZarnObj& b) {
    roundPosition(a);
    roundPosition(b);
    const Rectangle overlap = a.getColRect(&b).intersection(b.getColRect(&a));
    const bool horizontal = overlap.height > overlap.width;
    const double h = (horizontal ? overlap.width : overlap.height) / 2;
    const Range capA = horizontal ? a.vecXrange() : a.vecYrange();
    const Range capB = horizontal ? b.vecXrange() : b.vecYrange();
    // Each body takes what its cap allows of its half; the rest passes to the other.
    const double aNeg = capA.cap(-h), aPos = capA.cap(h), bNeg = capB.cap(-h), bPos = capB.cap(h);
    // What a body's cap refuses is added to the other's move. With an overlap of 10, each should
    // move 5; if B is held at 0, its rest of 5 makes A move 10. The rest is not capped again, so
    // when both are held each still moves 5 and they part.
    const double restANeg = h - std::fabs(aNeg), restAPos = h - std::fabs(aPos);
    const double restBNeg = h - std::fabs(bNeg), restBPos = h - std::fabs(bPos);
    const auto move = [horizontal](ZarnObj& body, double by) {
        if (horizontal)
            body.setX(body.x() + by);
        else
            body.setY(body.y() + by);
    };
    const bool bFirstSide = horizontal ? overlap.x == a.rect().x : overlap.y == a.rect().y;
    const auto nearSide = horizontal ? CollisionEvent::LEFT : CollisionEvent::TOP;
    const auto farSide = horizontal ? CollisionEvent::RIGHT : CollisionEvent::BOTTOM;
    if (bFirstSide) {
        // B lies left of (above) A.
        move(b, bNeg - restAPos);
        sendCollision(b, a, farSide);
        move(a, aPos + restBNeg);
        sendCollision(a, b, nearSide);
    } else {
        move(b, bPos + restANeg);
        sendCollision(b, a, nearSide);
        move(a, aNeg - restBPos);
        sendCollision(a, b, farSide);
    }
    auto& sidesA = horizontal ? a._vecXrangeMod : a._vecYrangeMod;
    auto& sidesB = horizontal ? b._vecXrangeMod : b._vecYrangeMod;
    // A blocked body passes its range on this axis to the other, so the block spreads from a wall
    // along a row of touching bodies. When both are blocked, A's range wins.
    if (!sidesA->isOpen())
        sidesB = sidesA;
    else if (!sidesB->isOpen())
        sidesA = sidesB;
}

// Each ball gets the same share of the shift, regardless of mass. Unlike the box pushes, this
// neither rounds positions nor consults the speed ranges.
void ZarnCore::equalPush_ball(ZarnObj& a, ZarnObj& b) {
    const double ra = radius(a, b), rb = radius(b, a);
    const Point ca = centre(a.rect()), cb = centre(b.rect());
    const double distance = std::hypot(ca.x - cb.x, ca.y - cb.y);
    const double share = 1 - distance / (ra + rb);
    const Point n{(ca.x - cb.x) * share, (ca.y - cb.y) * share};
    // Five per cent beyond touching, so the pair is apart after the push.
    a.setX(a.x() + n.x / 2 * 1.05);
    a.setY(a.y() + n.y / 2 * 1.05);
    b.setX(b.x() - n.x / 2 * 1.05);
    b.setY(b.y() - n.y / 2 * 1.05);
    std::string_view sideA, sideB;
    // The offset points from B to A, and its larger part picks the sides: (3, 1) means A lies to
    // the right, so A is hit on its LEFT and B on its RIGHT. A tie counts as vertical.
    if (std::fabs(n.x) > std::fabs(n.y)) {
        sideA = n.x > 0 ? CollisionEvent::LEFT : CollisionEvent::RIGHT;
        sideB = n.x > 0 ? CollisionEvent::RIGHT : CollisionEvent::LEFT;
    } else {
        sideA = n.y > 0 ? CollisionEvent::TOP : CollisionEvent::BOTTOM;
        sideB = n.y > 0 ? CollisionEvent::BOTTOM : CollisionEvent::TOP;
    }
    sendCollision(a, b, sideA);
    sendCollision(b, a, sideB);
}

// For BOX and BALL both bodies get new speeds; for the other kinds p is the surface and q the
// moving body.
void ZarnCore::calculateVectors(ZarnObj& p, ZarnObj& q, ContactKind kind) {
    switch (kind) {
    case ContactKind::BALL:
    case ContactKind::BOX: {
        const auto exchange = kind == ContactKind::BALL ? &Trig::ballCollision : &Trig::boxCollision;
        // Both results are computed before either is stored, because each depends on the other
        // body's old velocity.
        const VelocityPair after =
            exchange(centre(p.rect()), velocity(p), centre(q.rect()), velocity(q), p.mass, q.mass);
        setVelocity(p, after.p1);
        setVelocity(q, after.p2);
        return;
    }
    // A contact goes through the engine's own setters: a game body's setters would re-lock its speed
    // ranges, and a landing must leave them as the last slide set them.
    case ContactKind::X_LEFT:
    case ContactKind::X_RIGHT:
        // Acts only on a body moving into the surface. One at X_LEFT with speed -3 is already
        // leaving, so it keeps its speed and feels no friction. Friction works along the surface,
        // hence on y for a side.
        if ((kind == ContactKind::X_LEFT && q.vecX() > 0) || (kind == ContactKind::X_RIGHT && q.vecX() < 0)) {
            q.ZarnObj::setVecX(contactAnswer(p, q, q.vecX()));
            q.slowY(q.friction, &p);
        }
        return;
    case ContactKind::Y_UP:
    case ContactKind::Y_DOWN:
        // The same rule turned by a quarter: landing on top means a positive y speed, and friction
        // slows x.
        if ((kind == ContactKind::Y_UP && q.vecY() > 0) || (kind == ContactKind::Y_DOWN && q.vecY() < 0)) {
            q.ZarnObj::setVecY(contactAnswer(p, q, q.vecY()));
            q.slowX(q.friction, &p);
        }
        return;
    default:
        break;
    }
    // Both tests are needed: the cast gives access to the slope's response, and the shape type
    // confirms that the body acts as a slope.
    if (auto* slope = dynamic_cast<ZarnSlopeObj*>(&p); slope && isSlope(p)) {
        slope->respondToBall(q);
        return;
    }
    // A true ball on a box corner: reflected about the direction from the corner (or the centre).
    const Point c = centre(q.rect());
    const Rectangle& s = p.rect();
    const double cornerX = c.x < s.x ? s.x : s.right(), cornerY = c.y < s.y ? s.y : s.bottom();
    // The push has already moved the ball, so its centre may no longer be outside on both axes;
    // the box's centre then replaces the corner. For a box at 0..20 and a centre at (23, 24), the
    // corner is (20, 20) and the normal (3, 4).
    const bool beyond = (c.x < s.x || c.x > s.right()) && (c.y < s.y || c.y > s.bottom());
    const Point k = beyond ? Point{cornerX, cornerY} : centre(s);
    Point normal{c.x - k.x, c.y - k.y};
    setVelocity(q, Trig::getVectorReflection(velocity(q), normal));
}

// Keeps the part after the last dot, in lower case: "puffet.blocks.Wall" becomes "wall". A name
// without a dot is used whole, and one ending in a dot gives an empty string.
std::string ZarnCore::refToString(std::string_view className) {
    const size_t dot = className.rfind('.');
    return platform::asciiLowerCase(
        std::string(dot == std::string_view::npos ? className : className.substr(dot + 1)));
}

} // namespace zarn

/*
 * Carries a body through a step: it moves by its velocity, affects the bodies it overlaps and
 * answers the questions asked about contacts. The stage calls updatePos, then resetBlockedSides,
 * and later affectCheck, once the overlap lists are built. Velocity writes end in _setVelocity,
 * which applies the blocked sides and sends motion events, while reads apply the plain range only.
 * Position is held twice, unrounded for movement and rounded in the rectangle for overlap tests
 * and drawing. Copies save and restore this state without owning the body's subscriptions.
 */
#include "zarn2D/ZarnObj.h"

#include "platform/Random.h"
#include "zarn2D/ZarnCore.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/CollisionEvent.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/events/MotionEvent.h"
#include "zarn2D/math/Random.h"
#include "zarn2D/math/Rounding.h"

#include <algorithm>
#include <cmath>

namespace zarn {

using platform::Point;
using platform::Rectangle;

namespace {

double roundTo4Places(double v) {
    return roundHalfUp(v * 10000) / 10000;
}

// Blocking works by scaling a limit to zero: a cap of -10 to 10 with lower at 0 becomes 0 to 10,
// so the body can still move right or down.
Range withSides(const Range& cap, const BlockedSides& sides) {
    return Range(cap.lowerLimit * sides.lower, cap.upperLimit * sides.upper);
}

// Shared edges count as inside, so a rectangle lies wholly inside one equal to it.
bool whollyInside(const Rectangle& outer, const Rectangle& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

} // namespace

ZarnObj::ZarnObj(std::string qualifiedName)
    : className(std::move(qualifiedName)), uniqueID(Random::randString(platform::Random::cosmetic(), 5)) {
    display->mouseEnabled = false;
    display->mouseChildren = false;
    // Added directly: a subclass's addRef cannot run before the subclass exists.
    refs.push_back(ZarnCore::refToString(className));
}

ZarnObj::ZarnObj(const ZarnObj& other) : className(other.className) {
    *this = other;
    // Set after the assignment, which leaves this flag alone; the destructor relies on it to keep
    // the original's subscriptions.
    _isCopy = true;
}

// Members are listed by hand: one added to the class but not here would keep its current value
// when a saved copy is put back.
ZarnObj& ZarnObj::operator=(const ZarnObj& other) {
    if (this == &other) return *this;
    // Every member but className and _isCopy, in declaration order.
    id = other.id;
    _rect = other._rect;
    _x = other._x;
    _y = other._y;
    gravityAffected = other.gravityAffected;
    trueBall = other.trueBall;
    mass = other.mass;
    bounciness = other.bounciness;
    friction = other.friction;
    atRest = other.atRest;
    atRestCount = other.atRestCount;
    allowsUP = other.allowsUP;
    allowsDOWN = other.allowsDOWN;
    allowsLEFT = other.allowsLEFT;
    allowsRIGHT = other.allowsRIGHT;
    collidable = other.collidable;
    visible = other.visible;
    isDead = other.isDead;
    uniqueID = other.uniqueID;
    _objType = other._objType;
    _colType = other._colType;
    _shapeType = other._shapeType;
    movementVector = other.movementVector;
    posOld = other.posOld;
    posNew = other.posNew;
    trueVector = other.trueVector;
    _vecXrange = other._vecXrange;
    _vecYrange = other._vecYrange;
    // The blocked sides are shared between bodies pushed apart and change during a step: a copy keeps
    // their values, not the pair it shared.
    _vecXrangeMod = std::make_shared<BlockedSides>(*other._vecXrangeMod);
    _vecYrangeMod = std::make_shared<BlockedSides>(*other._vecYrangeMod);
    vecXunrange = other.vecXunrange;
    vecYunrange = other.vecYunrange;
    atRestRange = other.atRestRange;
    refs = other.refs;
    affectors = other.affectors;
    exceptions = other.exceptions;
    affectList = other.affectList;
    lastPos = other.lastPos;
    world = other.world;
    // The picture nodes are shared, not cloned, so calling setX or setY on a copy would move the
    // original's picture too.
    display = other.display;
    sprite = other.sprite;
    return *this;
}

ZarnObj::~ZarnObj() {
    if (!_isCopy) EventManager::remove(this);
}

// Blocked sides are not applied on reading, so a side that closes during a step limits the
// velocity only when it is next set.
double ZarnObj::vecX() const {
    return roundTo4Places(_vecXrange.cap(movementVector.x));
}
double ZarnObj::vecY() const {
    return roundTo4Places(_vecYrange.cap(movementVector.y));
}

void ZarnObj::setVecX(double v) {
    if (world) _setVelocity(movementVector.x, v, world->gravity.x, vecXrange(), MotionEvent::X);
}

void ZarnObj::setVecY(double v) {
    if (world) _setVelocity(movementVector.y, v, world->gravity.y, vecYrange(), MotionEvent::Y);
}

// At most one event goes out, tested in the order start, max, zero. With a cap of -10 to 10, going
// from 3 to 12 sends max and stores 10; setting 12 again sends nothing, because the stored value
// is already at the limit.
void ZarnObj::_setVelocity(double& stored, double v, double gravity, const Range& cap,
                           std::string_view axis) {
    const double m = stored;
    const double capped = cap.cap(v);
    std::string_view event;
    // One step of gravity on a resting body is not a start, and losing just that one step again is
    // not a stop. Without these tests, a body lying on a floor could send events as gravity is
    // added and taken away.
    if (m == 0 && v != m && v != gravity)
        event = MotionEvent::START;
    else if ((capped == cap.upperLimit && m != cap.upperLimit) ||
             (capped == cap.lowerLimit && m != cap.lowerLimit))
        event = MotionEvent::MAX;
    else if (m != gravity && m != 0 && v == 0)
        event = MotionEvent::ZERO;
    if (!event.empty()) {
        EventPayload payload;
        payload.direction = std::string(axis);
        EventManager::broadcast(this, event, payload);
    }
    // Stored after the broadcast: listeners still read the old velocity, and a velocity they set
    // on this axis is overwritten here.
    stored = capped;
}

// The engine's own setters, never a subclass's: slowing a body leaves its speed ranges as they are.
void ZarnObj::slowX(double f, const ZarnObj* other) {
    ZarnObj::setVecX(vecX() * (1 - f));
    // Adds to the slowed velocity as read back, capped and rounded: 4 slowed by 0.25 is 3, and an
    // other body that last moved by 2 makes it 5.
    if (other) ZarnObj::setVecX(vecX() + other->trueVector.x);
}

void ZarnObj::slowY(double f, const ZarnObj* other) {
    ZarnObj::setVecY(vecY() * (1 - f));
    if (other) ZarnObj::setVecY(vecY() + other->trueVector.y);
}

void ZarnObj::slow(double f) {
    ZarnObj::setVecX(vecX() * (1 - f));
    ZarnObj::setVecY(vecY() * (1 - f));
}

// A plain body presents the same rectangle to everyone; slopes override this.
Rectangle ZarnObj::getColRect(const ZarnObj*) const {
    return rect();
}

void ZarnObj::setX(double v) {
    _x = v;
    _placeRounded();
}

void ZarnObj::setY(double v) {
    _y = v;
    _placeRounded();
}

// The fraction stays in _x and _y, so slow movement adds up: two steps of 0.4 from 0 show as 0,
// then 1. Rounding the stored position itself would hold such a body still forever.
void ZarnObj::_placeRounded() {
    _rect.x = roundHalfUp(_x);
    _rect.y = roundHalfUp(_y);
    display->x = _rect.x;
    display->y = _rect.y;
}

// Worked out on each call, so a change to a shared pair is seen at once by both bodies.
Range ZarnObj::vecXrange() const {
    return withSides(_vecXrange, *_vecXrangeMod);
}
Range ZarnObj::vecYrange() const {
    return withSides(_vecYrange, *_vecYrangeMod);
}

// The stage calls this after updatePos, so gravity added there is still held by the sides blocked
// in the previous step. Resetting first would let a body gain speed towards a side that was just
// blocked.
void ZarnObj::resetBlockedSides() {
    // Reuse an unshared pair; a shared one must be replaced so the other body keeps its own.
    for (auto* sides : {&_vecXrangeMod, &_vecYrangeMod}) {
        if (sides->use_count() == 1)
            **sides = BlockedSides{};
        else
            *sides = std::make_shared<BlockedSides>();
    }
}

// Based on the unrounded position, so it can differ by up to half a pixel from the centre of the
// rectangle, which getAdjacent uses.
Point ZarnObj::midPoint() const {
    return {x() + rect().width / 2, y() + rect().height / 2};
}

// Gravity joins the velocity before the move, so it counts in the same step: at y 100 with
// velocity 3 and gravity 0.5, the body lands on 103.5 and posNew.y is 103. Outside a world the
// body still moves, but without gravity.
void ZarnObj::updatePos() {
    posOld = {x(), y()};
    if (gravityAffected && world) {
        setVecY(vecY() + world->gravity.y);
        setVecX(vecX() + world->gravity.x);
    }
    setX(x() + vecX());
    setY(y() + vecY());
    if (world) posNew = {x() - world->gravity.x, y() - world->gravity.y};
    // Measured from the end of the previous move, so pushes received since then are included:
    // pushed up by 2 and then moving down by 3.5 gives 1.5.
    trueVector = {x() - lastPos.x, y() - lastPos.y};
    lastPos = {x(), y()};
}

void ZarnObj::refreshAffectList() {
    if (!world) return;
    affectList.clear();
    for (const auto& body : world->objArray)
        if (intersectingObjs(*body)) affectList.push_back(body);
}

void ZarnObj::affectCheck() {
    // An affector may kill a body or change the overlap list; the copy keeps the walk valid and
    // its bodies alive.
    const auto entries = affectList;
    for (const auto& entry : entries) {
        hasValidRef(*entry);
        entry->hasValidRef(*this);
    }
}

// Duplicates are kept: hasValidRef runs a matching affector once for each copy of a tag, while
// removeRef drops all copies together.
void ZarnObj::addRef(const std::string& tag) {
    refs.push_back(tag);
}
void ZarnObj::removeRef(const std::string& tag) {
    std::erase(refs, tag);
}
bool ZarnObj::hasRef(std::string_view tag) const {
    return std::find(refs.begin(), refs.end(), tag) != refs.end();
}

void ZarnObj::addAffector(const std::string& tag, std::function<void(ZarnObj&)> affect) {
    affectors.push_back({tag, std::move(affect)});
}

void ZarnObj::removeAffector(const std::string& tag) {
    std::erase_if(affectors, [&](const Affector& a) { return a.ref == tag; });
}

void ZarnObj::addException(const std::string& tag) {
    exceptions.push_back(tag);
}
void ZarnObj::removeException(const std::string& tag) {
    std::erase(exceptions, tag);
}

// Compares full rectangles, not getColRect, so a body over the empty half of a slope still counts
// as overlapping it.
bool ZarnObj::intersectingObjs(const ZarnObj& other) const {
    return &other != this && other.rect().intersects(rect());
}

// One shared tag is enough, and only this body's exceptions are consulted; the other body may
// still act on this one.
bool ZarnObj::_isExempt(const ZarnObj& other) const {
    return std::any_of(other.refs.begin(), other.refs.end(), [this](const std::string& tag) {
        return std::find(exceptions.begin(), exceptions.end(), tag) != exceptions.end();
    });
}

void ZarnObj::hasValidRef(ZarnObj& other) {
    if (!collidable || affectors.empty()) return;
    if (_isExempt(other) || other.isDead) return;
    // Most pairs share no tag with an affector: they are told apart without the copies below.
    const bool anyAffects = std::any_of(other.refs.begin(), other.refs.end(), [this](const std::string& tag) {
        return std::any_of(affectors.begin(), affectors.end(),
                           [&](const Affector& a) { return a.ref == tag; });
    });
    if (!anyAffects) return;
    // Copies: an affector may change tags or affectors while they are walked.
    const auto tags = other.refs;
    const auto ownAffectors = affectors;
    for (const std::string& tag : tags) {
        for (const Affector& affector : ownAffectors) {
            if (affector.ref != tag) continue;
            // Tested again for each affector, since an earlier one may have moved either body.
            if (colType() == ColType::FIELD_WITHIN && !whollyInside(rect(), other.rect())) continue;
            EventPayload toThis;
            toThis.collider = &other;
            toThis.direction = std::string(CollisionEvent::FIELD);
            EventManager::broadcast(this, CollisionEvent::FIELD_COLLISION, toThis);
            // Each body hears the event with the other as its collider, and both hear it before
            // the affector acts.
            EventPayload toOther = toThis;
            toOther.collider = this;
            EventManager::broadcast(&other, CollisionEvent::FIELD_COLLISION, toOther);
            affector.affect(other);
        }
    }
}

bool ZarnObj::collides(const ZarnObj& other) const {
    return !_isExempt(other) && display->visible && collidable;
}

// One permitted component is enough: with only allowsUP set, a velocity of (3, -2) passes. A zero
// velocity never does.
bool ZarnObj::allowsVec(const Point& v) const {
    return (v.x < 0 && allowsLEFT) || (v.x > 0 && allowsRIGHT) || (v.y < 0 && allowsUP) ||
           (v.y > 0 && allowsDOWN);
}

// The stage moves a registered body to its retired list and clears its world, so pointers held in
// the current step stay valid and a second call removes nothing.
void ZarnObj::die() {
    isDead = true;
    if (world) world->removeObj(*this);
}

std::string ZarnObj::toString() const {
    const size_t dot = className.rfind('.');
    const std::string ownName = dot == std::string::npos ? className : className.substr(dot + 1);
    return ownName + "(" + uniqueID + ")";
}

std::vector<std::shared_ptr<ZarnObj>> ZarnObj::getAdjacent(std::string_view direction, double distance,
                                                           const RefQuery& query) const {
    if (!world) return {};
    const Rectangle& r = rect();
    Point probe{r.x + r.width / 2, r.y + r.height / 2};
    struct Probe {
        std::string_view name;
        int dx, dy;
    };
    static constexpr Probe probes[] = {{"LEFT", -1, 0},      {"RIGHT", 1, 0},     {"UP", 0, -1},
                                       {"DOWN", 0, 1},       {"UP_LEFT", -1, -1}, {"UP_RIGHT", 1, -1},
                                       {"DOWN_LEFT", -1, 1}, {"DOWN_RIGHT", 1, 1}};
    for (const Probe& p : probes) {
        // An unknown direction matches no entry and leaves the probe at the centre. For a
        // rectangle at (10, 20) sized 32 by 16, the centre is (26, 28); RIGHT at distance 1 probes
        // (43, 28), one pixel past the edge at 42.
        if (p.name != direction) continue;
        probe.x += p.dx * (r.width / 2 + distance);
        probe.y += p.dy * (r.height / 2 + distance);
    }
    return world->getObjsAt(probe, query);
}

} // namespace zarn

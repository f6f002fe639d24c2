#pragma once

#include "platform/Bitmap.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"
#include "platform/Sprite.h"
#include "zarn2D/math/Range.h"
#include "zarn2D/types/Affector.h"
#include "zarn2D/types/ColType.h"
#include "zarn2D/types/ObjType.h"
#include "zarn2D/types/RefQuery.h"
#include "zarn2D/types/ShapeType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class ZarnStage;

// Blocked-side factors of one axis: lower applies to the negative (left, up) end of the velocity cap,
// upper to the positive (right, down) end; 0 blocks that way. Two bodies pushed apart may share one.
struct BlockedSides {
    double lower = 1;
    double upper = 1;

    bool isOpen() const { return lower == 1 && upper == 1; }
};

// A body: an axis-aligned rectangle in pixels with an unrounded position, a capped velocity in pixels
// per step, kind codes, tags, affectors and an at-rest state. Its world owns it (shared_ptr); it is
// inside that world from registration until removal. Its picture is `display`, a node the body keeps
// at its rounded position; the physics never reads the display but for its visibility.
class ZarnObj {
public:
    // className is the qualified name level data uses ("puffet.blocks.Wall"); its last segment,
    // lower-cased, is the body's first tag.
    explicit ZarnObj(std::string className = "zarn.ZarnObj");
    // Drops the bus subscriptions targeted at the body, so no later object at its address hears them.
    virtual ~ZarnObj();

    const std::string className;
    int id = 0;                // registration number; 0 until registered
    platform::Rectangle _rect; // pixels; x and y are the rounded position
    double _x = 0, _y = 0;     // unrounded position, pixels
    bool gravityAffected = false;
    bool trueBall = false;
    double mass = 1;
    double bounciness = 1; // factor on the new velocity after exchanges, bounces and reflections
    double friction = 0;   // share of the velocity along a contact surface that a contact removes
    bool atRest = false;
    double atRestCount = 0;
    bool allowsUP = false, allowsDOWN = false, allowsLEFT = false, allowsRIGHT = false;
    bool collidable = true;
    bool visible = true; // an invisible body is no obstacle to others
    bool isDead = false;
    std::string uniqueID; // five letters, unique within the body's world
    ObjType _objType = ObjType::STATIC;
    ColType _colType = ColType::STICKY;
    ShapeType _shapeType = ShapeType::BOX;
    platform::Point movementVector; // stored velocity, pixels per step
    platform::Point posOld, posNew;
    platform::Point trueVector; // displacement of the last move
    Range _vecXrange{-10, 10}, _vecYrange{-10, 10};
    std::shared_ptr<BlockedSides> _vecXrangeMod = std::make_shared<BlockedSides>();
    std::shared_ptr<BlockedSides> _vecYrangeMod = std::make_shared<BlockedSides>();
    Range vecXunrange{-0.01, 0.01}, vecYunrange{-0.01, 0.01}; // rest bands
    Range atRestRange{0, 5};
    std::vector<std::string> refs;
    std::vector<Affector> affectors;
    std::vector<std::string> exceptions;
    std::vector<std::shared_ptr<ZarnObj>> affectList; // overlapping bodies, rebuilt each step
    platform::Point lastPos;                          // position at the end of the previous move
    ZarnStage* world = nullptr;
    // The body on the display tree (an invisible body is no obstacle to others) and its image, a child
    // of it set by whoever creates the body.
    std::shared_ptr<platform::Sprite> display = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Bitmap> sprite;

    // Capped by the range (without blocked sides) and rounded to 4 decimals.
    virtual double vecX() const;
    // Ignored outside a world. Sends at most one of "start", "max", "zero", then stores v capped by
    // the range with this step's blocked sides.
    virtual void setVecX(double v);
    virtual double vecY() const;
    virtual void setVecY(double v);
    // Loses share f of the velocity, then takes on the other body's last displacement.
    void slowX(double f = 0.01, const ZarnObj* other = nullptr);
    void slowY(double f = 0.01, const ZarnObj* other = nullptr);
    void slow(double f = 0.01);

    virtual const platform::Rectangle& rect() const { return _rect; }
    virtual void setRect(const platform::Rectangle& r) { _rect = r; }
    // The rectangle used against another body; slopes give the column under it.
    virtual platform::Rectangle getColRect(const ZarnObj* other = nullptr) const;
    virtual double x() const { return _x; }
    virtual void setX(double v);
    virtual double y() const { return _y; }
    virtual void setY(double v);

    // The velocity cap with this step's blocked sides applied.
    Range vecXrange() const;
    Range vecYrange() const;
    void setVecXrange(const Range& r) { _vecXrange = r; }
    void setVecYrange(const Range& r) { _vecYrange = r; }
    // Fresh, unshared blocked-side pairs: every direction open.
    void resetBlockedSides();

    virtual ObjType objType() const { return _objType; }
    virtual ColType colType() const { return _colType; }
    virtual ShapeType shapeType() const { return _shapeType; }

    platform::Point midPoint() const;
    virtual void updatePos();
    void refreshAffectList();
    // Drops every entry of class K (and this body from their lists), unless nothing else is overlapped.
    template <class K> void cullClassIfNotOnlyHit();
    virtual void cullAffectList() {}
    void affectCheck();

    virtual void addRef(const std::string& tag);
    virtual void removeRef(const std::string& tag);
    bool hasRef(std::string_view tag) const;
    void addAffector(const std::string& tag, std::function<void(ZarnObj&)> affect);
    void removeAffector(const std::string& tag);
    void addException(const std::string& tag);
    void removeException(const std::string& tag);

    bool intersectingObjs(const ZarnObj& other) const;
    // Runs this body's affectors on the other body.
    void hasValidRef(ZarnObj& other);
    bool collides(const ZarnObj& other) const;
    bool allowsVec(const platform::Point& velocity) const;
    virtual void die();
    std::string toString() const;
    // Bodies at a probe point just beyond a side ("LEFT", "RIGHT", "UP", "DOWN") or a corner
    // ("UP_LEFT", ...) of the rectangle.
    virtual std::vector<std::shared_ptr<ZarnObj>> getAdjacent(std::string_view direction, double distance = 1,
                                                              const RefQuery& query = {}) const;

protected:
    // A copy holds a body's state so that it can be put back into the body later (the level checker
    // does, between the states it searches). A copy is in no world: destroying it leaves the body's
    // subscriptions, listeners and pictures alone. Putting a copy back copies every member but the class
    // name and whether the target is a copy.
    ZarnObj(const ZarnObj& other);
    ZarnObj& operator=(const ZarnObj& other);
    bool _isCopy = false;

private:
    void _placeRounded();
    void _setVelocity(double& stored, double v, double gravity, const Range& cap, std::string_view axis);
    bool _isExempt(const ZarnObj& other) const;
};

template <class K> void ZarnObj::cullClassIfNotOnlyHit() {
    if (affectList.size() <= 2) return;
    const auto entries = affectList;
    for (const auto& entry : entries) {
        if (!dynamic_cast<K*>(entry.get())) continue;
        std::erase_if(entry->affectList, [this](const auto& b) { return b.get() == this; });
        std::erase(affectList, entry);
    }
}

} // namespace zarn

#pragma once

#include "platform/BitmapData.h"
#include "platform/Rectangle.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/BroadcastEvent.h"
#include "zarn2D/math/Range.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace puffet {

// The base of every level object: a body that slides along one axis at a time (toward gravity for loose
// blocks, by the arrow keys or by a direction code), probes its sides tile by tile, follows a switch,
// keeps its rest rectangle, restarts gravity and shakes the screen when it collides, and draws its
// picture once from a 4 x 4-tile template of the main sheet. Speeds are pixels per frame step.
class PuffetBlock : public zarn::ZarnObj {
public:
    explicit PuffetBlock(std::string className = "puffet.base.PuffetBlock");

    // The rest rectangle, pixels; stored by initPos.
    double initX = 0, initY = 0, initW = 0, initH = 0;
    std::string spriteName = "FourDir"; // art name: atlas region or animation prefix
    uint32_t spriteColour = 0xFF555555; // fill of the default picture
    std::string offSpriteName = "FourDir", onSpriteName = "FourDir"; // pictures of switches and buttons
    std::string newSpriteName; // scratch frame name of redrawing objects
    double blockSpeed = 0.5;   // start speed of every slide
    double blockAcc = 5;       // factor applied once per move to a non-zero velocity
    bool _switchState = false;
    bool _switchable = true;                            // re-arm flag of buttons
    std::function<void()> _switchOn, _switchOff;        // run when the switch state becomes true or false
    std::weak_ptr<zarn::ZarnObj> switchTarget;          // the switch or button this object follows
    std::shared_ptr<platform::BitmapData> sourceSprite; // art kept by objects that redraw during play
    zarn::Range blockRange;                             // speed cap along a slide: -0.4 T .. 0.4 T
    zarn::Range nullRange{0, 0};                        // locks the axis across a slide
    platform::Rectangle lastRect;                       // kept by objects that watch their own size

    // Accelerates a non-zero velocity by blockAcc (capped), then moves.
    void updatePos() override;
    // Every collision of the object: gravity restarts; a big moving block (or any, in the strongest
    // shake mode) shakes the screen.
    virtual void onCol(zarn::BroadcastEvent& message);
    // A resting object is static, so movers stop against it; while a piston moves it keeps its stored kind.
    zarn::ObjType objType() const override;
    virtual void initPos();
    virtual void onReset();
    virtual void switchChange();
    virtual bool switchState() const { return _switchState; }
    // Runs the on or off handler, then passes the state to every body that follows this one.
    virtual void setSwitchState(bool value);
    // Lock the other axis and set this one's velocity; nothing on a dead object.
    void setVecX(double v) override;
    void setVecY(double v) override;
    static zarn::BodyList stripRefFromArray(const zarn::BodyList& list, std::string_view tag);
    // The distinct bodies at three probe points per tile, `distance` px beyond the side "LEFT", "RIGHT",
    // "UP" or "DOWN"; any other side, or no world, gives nothing.
    zarn::BodyList getAdjacent(std::string_view direction, double distance = 1,
                               const zarn::RefQuery& query = {}) const override;
    // Slide responses; each starts a slide only from rest.
    virtual void respondPlayer();
    virtual void respondPlayerReversed();
    virtual void respondGravity();
    virtual void respondGravityReversed();
    virtual void respondString(int keyCode);
    virtual void respondStringReversed(int keyCode);

    // The default picture: a plain fill of spriteColour the size of the rectangle.
    virtual void initGfx();
    // Template builders: an art name replaces spriteName; a source bitmap replaces the sheet region.
    virtual void initGfxFill(const std::string& artName = "", const platform::BitmapData* source = nullptr);
    virtual void initGfxPistonVert(const std::string& artName = "",
                                   const platform::BitmapData* source = nullptr);
    virtual void initGfxPistonHorz(const std::string& artName = "",
                                   const platform::BitmapData* source = nullptr);
    virtual void initGfxRect(const std::string& artName = "", const platform::BitmapData* source = nullptr);
    virtual void initGfxRectGlyph(const std::string& artName = "",
                                  const platform::BitmapData* source = nullptr);

    // Leaves the world for good, then the remaining objects settle again.
    void die() override;

protected:
    bool _atRestNow() const { return vecX() == 0 && vecY() == 0; }
    bool _blockedToward(std::string_view side) const;
    bool _onewayToward(std::string_view side) const;
    // Starts a slide at blockSpeed toward "LEFT", "RIGHT", "UP" or "DOWN".
    void _slide(std::string_view side);
    bool _portalAtCentre() const;
    // Caps the cross axis at 0 and stops it, so a slide started across it goes nowhere.
    void _keepToAxis(bool vertical);
    // The translucent red box of the rectangle, while Config::drawBounds is on.
    void _drawBoundsBox();
};

} // namespace puffet

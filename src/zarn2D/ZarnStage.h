#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"
#include "platform/Sprite.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/types/RefQuery.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class ObjectRegistry;
struct TmxProfile;
struct Z2dDocument;

using BodyList = std::vector<std::shared_ptr<ZarnObj>>;

// The world of one level: owns its bodies in three lists, runs one physics step per frame while
// resumed, marks bodies at rest, answers point queries, and builds levels from level documents.
// `display` holds the bodies' display nodes above the background.
class ZarnStage {
public:
    // Level documents name their classes through the registry; it must outlive the world.
    explicit ZarnStage(const ObjectRegistry& registry);
    virtual ~ZarnStage();
    ZarnStage(const ZarnStage&) = delete;
    ZarnStage& operator=(const ZarnStage&) = delete;

    // The tile sheet loadTMX draws a map's tile layers with.
    static std::shared_ptr<platform::BitmapData> bg_src;

    std::shared_ptr<platform::Sprite> display = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Bitmap> bg; // the level's background, the bottom child of display
    double stepHeight = 5;
    // After the step's collisions, one more collision round on fresh overlap lists, for bodies that a
    // late push left inside a neighbour (chains of sliding blocks stopping one behind the other).
    bool settleLateOverlaps = false;
    bool paused = true;
    bool _firstPass = true;
    platform::Point gravity{0, 0.2}; // pixels per step per step; decides the sort order of the step
    BodyList objArray;               // every registered body, sorted along gravity each step
    BodyList staticArray;            // filed as static or field at registration
    BodyList dynamicArray;           // filed as dynamic at registration, in registration order
    platform::Rectangle bounds{0, 0, 200, 200}; // the level's extent, pixels

    // The world's own state (its lists of bodies, not what is in the bodies), to be put back between
    // steps: the level checker returns a world to a state it has seen.
    struct Snapshot {
        double stepHeight = 5;
        bool settleLateOverlaps = false, paused = true, firstPass = true;
        platform::Point gravity;
        BodyList objArray, staticArray, dynamicArray, retired;
        platform::Rectangle bounds;
        uint64_t frameListener = 0;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& saved);

    // Stops the step.
    virtual void pause();
    // Starts the step: pass() on every frame of the running platform::Runtime (none in plain tests,
    // which call pass() themselves).
    virtual void resume();
    // Stops the step and drops the world's own bus subscriptions; paused is left as it is.
    virtual void end();

    // Files the body by its stored kind and puts it inside this world; returns its registration number.
    int objID(const std::shared_ptr<ZarnObj>& body);
    // Takes the body out of every list and drops its bus subscriptions; it is not marked dead.
    void removeObj(ZarnObj& body);
    std::shared_ptr<ZarnObj> getFloor(const ZarnObj& body) const;

    virtual void firstPass();
    // One physics step.
    virtual void pass();
    // Resolves the bodies in quarters of the area, each quarter with more than 5 bodies cut again, at
    // most QUAD_DEPTH times (bodies sharing one spot would otherwise be cut without end). Not part of
    // the step.
    void quadPass(const platform::Rectangle& area, int depth = 0);
    static constexpr int QUAD_DEPTH = 8;
    // Top-left, top-right, bottom-left, bottom-right.
    static std::vector<platform::Rectangle> divide(const platform::Rectangle& area);
    BodyList rectFilter(const BodyList& list, const platform::Rectangle& area) const;
    // Collidable bodies whose rectangle holds the point (left and top edges in), filtered by tags.
    BodyList getObjsAt(const platform::Point& point, const RefQuery& query = {}) const;
    // The bodies at any of the points, once each, in the order a getObjsAt at each point in turn
    // first meets them.
    BodyList getObjsAtAny(const std::vector<platform::Point>& points, const RefQuery& query = {}) const;
    BodyList getObjsOnLine(const platform::Point& p1, const platform::Point& p2, int n = 10) const;
    // Resolves every pair of the list, in list order.
    void checkArray(const BodyList& list);
    virtual void check(ZarnObj& a, ZarnObj& b);
    // Rest marking: at rest after the third still step in a row.
    void afterPass();
    static void removeDuplicates(BodyList& list);

    // A body of the named class with its rectangle in pixels; nullptr, reported, for a name the
    // registry does not know.
    virtual std::shared_ptr<ZarnObj> defineBlock(const std::string& className, int x, int y, int width = 1,
                                                 int height = 1);
    // Builds the document's objects. The document is validated before anything is built, so a bad one
    // throws LevelDataError and leaves the world as it was. Unknown classes and properties that are
    // not settable members are skipped; the returned lines say what was skipped.
    virtual std::vector<std::string> loadZ2D(const Z2dDocument& document);
    // The map's tile layers drawn with bg_src become the background; its objects are loaded.
    virtual std::vector<std::string> loadTMX(const TmxProfile& map);

protected:
    // Notes a skipped part of the level being loaded.
    void _reportProblem(std::string line);

    const ObjectRegistry& _registry;

private:
    // Each member a snapshot keeps beside its place in the snapshot, for taking one and putting it back.
    template <class Stage, class Saved, class Visit>
    static void _eachKept(Stage& stage, Saved& saved, Visit visit);
    // Walks dynamicArray by position; a removal during the walk keeps the position on the next body.
    template <class Visit> void _walkDynamic(Visit visit);
    void _sortAlongGravity();
    void _refreshOverlapLists(const BodyList& bodies);
    void _settleLateOverlaps(const BodyList& listed);
    void _giveUniqueID(ZarnObj& body) const;
    void _stopStep();

    // Owner of the frame listener: it lives exactly as long as the world.
    std::shared_ptr<char> _alive = std::make_shared<char>();
    uint64_t _frameListener = 0;

    static constexpr std::ptrdiff_t NO_WALK = -1;
    std::ptrdiff_t _walkIndex = NO_WALK;
    // Removed bodies stay alive until the next step starts, so handlers and lists of the step in which
    // they left still point at live objects.
    BodyList _retired;
    std::vector<std::string> _loadProblems;
};

} // namespace zarn

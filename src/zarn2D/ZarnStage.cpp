#include "zarn2D/ZarnStage.h"

#include "mapwriter/MapWriter.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "zarn2D/LevelXml.h"
#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/TmxProfile.h"
#include "zarn2D/Z2dDocument.h"
#include "zarn2D/ZarnCore.h"
#include "zarn2D/events/EventManager.h"
#include "zarn2D/events/StageEvent.h"
#include "zarn2D/math/Random.h"
#include "zarn2D/math/Range.h"
#include "zarn2D/math/Trig.h"
#include "zarn2D/rendering/Render.h"
#include "zarn2D/rendering/TileLayerPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarn {

using platform::Point;
using platform::Rectangle;

namespace {

bool bearsAny(const ZarnObj& body, const std::vector<std::string>& tags, bool negative) {
    for (const std::string& tag : tags) {
        const bool isNegative = tag.starts_with('-');
        if (isNegative == negative && body.hasRef(isNegative ? std::string_view(tag).substr(1) : tag))
            return true;
    }
    return false;
}

// The first tag of the list that the body bears decides: a positive one accepts, a negative one rejects.
bool passesTags(const ZarnObj& body, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        const bool isNegative = tag.starts_with('-');
        if (body.hasRef(isNegative ? std::string_view(tag).substr(1) : tag)) return !isNegative;
    }
    return false;
}

// NaN positions sort last instead of breaking the sort.
double sortKey(double v) {
    return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
}

} // namespace

std::shared_ptr<platform::BitmapData> ZarnStage::bg_src;

ZarnStage::ZarnStage(const ObjectRegistry& registry) : _registry(registry) {
    display->mouseEnabled = false;
    ZarnCore::stepHeight = stepHeight;
    EventManager::broadcast(this, StageEvent::INIT);
}

ZarnStage::~ZarnStage() {
    _stopStep();
    EventManager::remove(this);
    // Every dynamic body lists itself among its overlaps; clearing the lists frees the bodies.
    for (BodyList* list : {&objArray, &_retired})
        for (const auto& body : *list) {
            if (body->world == this) body->world = nullptr;
            body->affectList.clear();
        }
}

void ZarnStage::_stopStep() {
    if (_frameListener == 0) return;
    if (platform::Runtime* runtime = platform::Runtime::current())
        runtime->removeFrameListener(_frameListener);
    _frameListener = 0;
}

void ZarnStage::pause() {
    EventManager::broadcast(this, StageEvent::PAUSE);
    _stopStep();
    paused = true;
}

void ZarnStage::resume() {
    if (paused) {
        EventManager::broadcast(this, StageEvent::RESUME);
        platform::Runtime* runtime = platform::Runtime::current();
        if (runtime && _frameListener == 0)
            _frameListener = runtime->addFrameListener(_alive, [this] { pass(); });
    }
    paused = false;
}

void ZarnStage::end() {
    EventManager::broadcast(this, StageEvent::END);
    EventManager::remove(this);
    _stopStep();
}

void ZarnStage::_giveUniqueID(ZarnObj& body) const {
    const auto clashes = [&] {
        return std::any_of(objArray.begin(), objArray.end(), [&](const auto& other) {
            return other.get() != &body && other->uniqueID == body.uniqueID;
        });
    };
    while (clashes())
        body.uniqueID = Random::randString(platform::Random::cosmetic(), 5);
}

int ZarnStage::objID(const std::shared_ptr<ZarnObj>& body) {
    (body->_objType == ObjType::DYNAMIC ? dynamicArray : staticArray).push_back(body);
    objArray.push_back(body);
    body->world = this;
    // The first move of a newly placed body is then a move from where it was placed.
    body->lastPos = {body->x(), body->y()};
    _giveUniqueID(*body);
    return static_cast<int>(objArray.size());
}

void ZarnStage::removeObj(ZarnObj& body) {
    EventManager::remove(&body);
    const auto found =
        std::find_if(objArray.begin(), objArray.end(), [&](const auto& b) { return b.get() == &body; });
    if (found != objArray.end()) _retired.push_back(*found);
    for (BodyList* list : {&objArray, &staticArray, &dynamicArray}) {
        for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list->size()) - 1; i >= 0; --i) {
            if ((*list)[static_cast<size_t>(i)].get() != &body) continue;
            list->erase(list->begin() + i);
            if (list == &dynamicArray && _walkIndex != NO_WALK && i <= _walkIndex) --_walkIndex;
        }
    }
    if (body.world == this) body.world = nullptr;
    if (body.display->parent == display.get()) display->removeChild(*body.display);
}

std::shared_ptr<ZarnObj> ZarnStage::getFloor(const ZarnObj& body) const {
    const Rectangle& r = body.rect();
    const Range across(body.x(), body.x() + r.width);
    std::shared_ptr<ZarnObj> floor;
    for (const auto& other : objArray) {
        const Rectangle& o = other->rect();
        if (o.y < r.bottom() || Range::overlap(across, Range(other->x(), other->x() + o.width)) <= 0)
            continue;
        if (!floor || other->y() <= floor->y()) floor = other;
    }
    return floor;
}

void ZarnStage::firstPass() {
    _firstPass = false;
}

template <class Visit> void ZarnStage::_walkDynamic(Visit visit) {
    for (_walkIndex = 0; _walkIndex < static_cast<std::ptrdiff_t>(dynamicArray.size()); ++_walkIndex) {
        const std::shared_ptr<ZarnObj> body = dynamicArray[static_cast<size_t>(_walkIndex)];
        visit(*body);
    }
    _walkIndex = NO_WALK;
}

void ZarnStage::_sortAlongGravity() {
    const double gx = std::fabs(gravity.x), gy = std::fabs(gravity.y);
    if (gx == gy) return;
    const bool alongX = gx > gy;
    const bool fromLargest = (alongX ? gravity.x : gravity.y) > 0;
    const auto before = [&](const std::shared_ptr<ZarnObj>& a, const std::shared_ptr<ZarnObj>& b) {
        const double ka = sortKey(alongX ? a->x() : a->y()), kb = sortKey(alongX ? b->x() : b->y());
        return fromLargest ? ka > kb : ka < kb;
    };
    // A stable insertion sort: the list is nearly always in order from the step before.
    for (size_t i = 1; i < objArray.size(); ++i) {
        if (!before(objArray[i], objArray[i - 1])) continue;
        std::shared_ptr<ZarnObj> moving = std::move(objArray[i]);
        size_t j = i;
        for (; j > 0 && before(moving, objArray[j - 1]); --j)
            objArray[j] = std::move(objArray[j - 1]);
        objArray[j] = std::move(moving);
    }
}

void ZarnStage::pass() {
    for (const auto& body : _retired)
        if (!body->world) body->affectList.clear();
    _retired.clear();

    EventManager::broadcast(this, StageEvent::PASS);
    _walkDynamic([](ZarnObj& body) {
        if (!body.isDead) body.updatePos();
        body.resetBlockedSides();
    });
    _sortAlongGravity();
    const BodyList listed = dynamicArray;
    _refreshOverlapLists(listed);
    for (const auto& body : listed)
        body->cullAffectList();
    _walkDynamic([this](ZarnObj& body) {
        // A body registered during this step has no list yet and waits for the next step.
        if (body.affectList.empty()) return;
        body.affectCheck();
        checkArray(body.affectList);
    });
    if (settleLateOverlaps) _settleLateOverlaps(listed);
    afterPass();
    if (_firstPass) firstPass();
    EventManager::broadcast(this, StageEvent::PASS_COMPLETE);
}

void ZarnStage::_settleLateOverlaps(const BodyList& listed) {
    // A body pushed back late in the walk can be left inside a neighbour whose pairs were resolved
    // before; the next move would deepen the overlap until it reads as a contact from above or below
    // and the mover is pushed out through the neighbour. One more round of collisions on fresh overlap
    // lists, without affectors, takes such pairs apart. The step's own lists are kept for its readers.
    std::vector<BodyList> stepLists;
    stepLists.reserve(listed.size());
    for (const auto& body : listed)
        stepLists.push_back(std::move(body->affectList));
    _refreshOverlapLists(listed);
    _walkDynamic([this](ZarnObj& body) {
        if (body.affectList.size() > 1) checkArray(body.affectList);
    });
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i]->affectList = std::move(stepLists[i]);
}

void ZarnStage::_refreshOverlapLists(const BodyList& bodies) {
    // The same lists as each body's refreshAffectList (overlaps in objArray order, then the body
    // itself), found through a sweep along x instead of testing every pair. A few long walls would
    // widen every sweep to most of the level: bodies wider than WIDE are tried one by one instead.
    constexpr double WIDE = 64;
    struct Extent {
        double left, top, right, bottom;
    };
    // Kept from call to call: the step asks twice a frame.
    thread_local std::vector<Extent> extents;
    thread_local std::vector<size_t> byLeft, wide, found;
    extents.clear();
    byLeft.clear();
    wide.clear();
    double widest = 0;
    for (const auto& body : objArray) {
        const Rectangle& r = body->rect();
        extents.push_back({r.x, r.y, r.right(), r.bottom()});
        if (std::isnan(r.x)) continue; // overlaps nothing
        const size_t i = extents.size() - 1;
        if (r.width > WIDE) {
            wide.push_back(i);
        } else {
            byLeft.push_back(i);
            if (r.width > widest) widest = r.width;
        }
    }
    // Equal edges stay in list order.
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) {
        return extents[a].left < extents[b].left || (extents[a].left == extents[b].left && a < b);
    });
    const auto leftOf = [&](double x) {
        return std::lower_bound(byLeft.begin(), byLeft.end(), x,
                                [&](size_t i, double v) { return extents[i].left < v; });
    };
    for (const auto& body : bodies) {
        const Rectangle& r = body->rect();
        const auto overlaps = [&](size_t i) {
            const Extent& e = extents[i];
            return std::max(e.left, r.x) < std::min(e.right, r.right()) &&
                   std::max(e.top, r.y) < std::min(e.bottom, r.bottom()) && objArray[i] != body;
        };
        found.clear();
        // Only bodies starting less than the widest width to the left can reach this one (a pixel
        // more, so that no rounding of the edges narrows the sweep).
        for (auto it = leftOf(r.x - widest - 1), end = leftOf(r.right()); it != end; ++it)
            if (overlaps(*it)) found.push_back(*it);
        for (size_t i : wide)
            if (overlaps(i)) found.push_back(i);
        std::sort(found.begin(), found.end());
        body->affectList.clear();
        for (size_t i : found)
            body->affectList.push_back(objArray[i]);
        body->affectList.push_back(body);
    }
}

void ZarnStage::quadPass(const Rectangle& area, int depth) {
    for (const Rectangle& quarter : divide(area)) {
        const BodyList inside = rectFilter(objArray, quarter);
        if (inside.size() > 5 && depth < QUAD_DEPTH)
            quadPass(quarter, depth + 1);
        else
            checkArray(inside);
    }
}

std::vector<Rectangle> ZarnStage::divide(const Rectangle& area) {
    const double w = area.width / 2, h = area.height / 2;
    return {{area.x, area.y, w, h},
            {area.x + w, area.y, w, h},
            {area.x, area.y + h, w, h},
            {area.x + w, area.y + h, w, h}};
}

BodyList ZarnStage::rectFilter(const BodyList& list, const Rectangle& area) const {
    BodyList result;
    for (const auto& body : list)
        if (body->rect().intersects(area)) result.push_back(body);
    return result;
}

BodyList ZarnStage::getObjsAt(const Point& point, const RefQuery& query) const {
    BodyList result;
    for (const auto& body : objArray) {
        if (!body->collidable || !body->rect().contains(point.x, point.y)) continue;
        if (query.tags && (!passesTags(*body, *query.tags) || bearsAny(*body, *query.tags, true))) continue;
        result.push_back(body);
    }
    return result;
}

BodyList ZarnStage::getObjsAtAny(const std::vector<Point>& points, const RefQuery& query) const {
    // Each body once, against every point: the first point that holds it places it. A body clear of
    // the points' bounds holds none of them (bounds with a NaN in them bound nothing).
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    bool bounded = true;
    for (const Point& p : points) {
        bounded = bounded && !std::isnan(p.x) && !std::isnan(p.y);
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    thread_local std::vector<std::pair<size_t, const std::shared_ptr<ZarnObj>*>> met;
    met.clear();
    for (const auto& body : objArray) {
        if (!body->collidable) continue;
        const Rectangle& r = body->rect();
        if (bounded && !(right >= r.x && left < r.right() && bottom >= r.y && top < r.bottom())) continue;
        const auto first =
            std::find_if(points.begin(), points.end(), [&](const Point& p) { return r.contains(p.x, p.y); });
        if (first == points.end()) continue;
        if (query.tags && (!passesTags(*body, *query.tags) || bearsAny(*body, *query.tags, true))) continue;
        met.emplace_back(size_t(first - points.begin()), &body);
    }
    std::stable_sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    BodyList result;
    result.reserve(met.size());
    for (const auto& [point, body] : met)
        if (std::find(result.begin(), result.end(), *body) == result.end()) result.push_back(*body);
    return result;
}

BodyList ZarnStage::getObjsOnLine(const Point& p1, const Point& p2, int n) const {
    BodyList result;
    for (const Point& point : Trig::pointsOnLine(p1, p2, n))
        for (const auto& body : getObjsAt(point))
            if (std::find(result.begin(), result.end(), body) == result.end()) result.push_back(body);
    return result;
}

void ZarnStage::checkArray(const BodyList& list) {
    // A copy: handlers may change the list being resolved.
    const BodyList pairs = list;
    for (size_t i = 0; i + 1 < pairs.size(); ++i)
        for (size_t j = i + 1; j < pairs.size(); ++j)
            check(*pairs[i], *pairs[j]);
}

void ZarnStage::check(ZarnObj& a, ZarnObj& b) {
    // A body that died or left the world earlier in this step is no longer an obstacle.
    if (a.isDead || b.isDead || a.world != this || b.world != this) return;
    ZarnCore::resolve(a, b);
}

void ZarnStage::afterPass() {
    for (const auto& body : objArray) {
        const bool still = body->vecXunrange.inRange(body->movementVector.x) &&
                           body->vecYunrange.inRange(body->movementVector.y);
        body->atRestCount = body->atRestRange.cap(body->atRestCount + (still ? 2 : -1));
        body->atRest = body->atRestCount == body->atRestRange.upperLimit;
    }
}

void ZarnStage::removeDuplicates(BodyList& list) {
    BodyList kept;
    for (const auto& body : list)
        if (std::find(kept.begin(), kept.end(), body) == kept.end()) kept.push_back(body);
    list = std::move(kept);
}

void ZarnStage::_reportProblem(std::string line) {
    _loadProblems.push_back(std::move(line));
}

std::shared_ptr<ZarnObj> ZarnStage::defineBlock(const std::string& className, int x, int y, int width,
                                                int height) {
    auto body = _registry.create(className);
    if (!body) {
        _reportProblem("no level object is called " + quotedForMessage(className) + "; skipped");
        return nullptr;
    }
    body->setX(x);
    body->setY(y);
    body->setRect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                   static_cast<double>(height)});
    body->id = objID(body);
    const platform::Rectangle& r = body->rect();
    body->sprite = std::make_shared<platform::Bitmap>(
        rendering::Render::getColorSpriteData(0x6600FF00, {0, 0, r.width, r.height}));
    body->display->addChild(body->sprite);
    display->addChild(body->display);
    return body;
}

std::vector<std::string> ZarnStage::loadZ2D(const Z2dDocument& document) {
    document.validate();
    _loadProblems.clear();
    for (size_t index = 0; index < document.objects.size(); ++index) {
        const Z2dObject& object = document.objects[index];
        // Validated sizes and coordinates fit an int; fractions are cut.
        const auto body = defineBlock(object.ref, static_cast<int>(object.x), static_cast<int>(object.y),
                                      static_cast<int>(object.width), static_cast<int>(object.height));
        if (!body) continue;
        const ObjectRegistry::MemberTable* members = _registry.members(body->className);
        for (const Z2dProperty& property : object.properties) {
            const std::string where = "object " + std::to_string(index + 1) + " (" +
                                      quotedForMessage(object.ref) + "): property " +
                                      quotedForMessage(property.name);
            const auto setter =
                members ? members->find(property.name) : ObjectRegistry::MemberTable::const_iterator{};
            if (!members || setter == members->end())
                _reportProblem(where + " is not a member level data may set; skipped");
            else if (!setter->second(*body, property.value))
                _reportProblem(where + " cannot take the value " + quotedForMessage(property.value) +
                               "; skipped");
        }
    }
    return std::move(_loadProblems);
}

} // namespace zarn

namespace zarn {

std::vector<std::string> ZarnStage::loadTMX(const TmxProfile& map) {
    const Z2dDocument document = mapwriter::MapWriter::TMX_to_Z2D(map);
    document.validate(); // a bad map leaves the world untouched, background included
    if (bg_src) {
        if (auto art = rendering::TileLayerPainter::paintSingleSheet(map, *bg_src, map.tileWidth)) {
            if (bg && bg->parent == display.get()) display->removeChild(*bg);
            bg = std::make_shared<platform::Bitmap>(art);
            display->addChildAt(bg, 0);
        }
    }
    return loadZ2D(document);
}

template <class Stage, class Saved, class Visit>
void ZarnStage::_eachKept(Stage& stage, Saved& saved, Visit visit) {
    visit(stage.stepHeight, saved.stepHeight);
    visit(stage.settleLateOverlaps, saved.settleLateOverlaps);
    visit(stage.paused, saved.paused);
    visit(stage._firstPass, saved.firstPass);
    visit(stage.gravity, saved.gravity);
    visit(stage.objArray, saved.objArray);
    visit(stage.staticArray, saved.staticArray);
    visit(stage.dynamicArray, saved.dynamicArray);
    visit(stage._retired, saved.retired);
    visit(stage.bounds, saved.bounds);
    visit(stage._frameListener, saved.frameListener);
}

ZarnStage::Snapshot ZarnStage::snapshot() const {
    Snapshot saved;
    _eachKept(*this, saved, [](const auto& live, auto& kept) { kept = live; });
    return saved;
}

void ZarnStage::restore(const Snapshot& saved) {
    _eachKept(*this, saved, [](auto& live, const auto& kept) { live = kept; });
}

} // namespace zarn

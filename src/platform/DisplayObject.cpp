/*
 * Places, measures and hit-tests nodes of the display tree, and carries mouse events up it.
 * Matrices are rebuilt from the nodes' public fields on every call, so a changed field takes
 * effect at once. Content coordinates reach the root by concatenating matrices from the node
 * outwards, and points come back through the inverse. Bounds and hit tests treat a scrollRect as
 * the node's visible window. Event dispatch fixes its path and listener ids beforehand, because
 * listeners may alter both.
 */
#include "platform/DisplayObject.h"

#include "platform/DisplayState.h"
#include "platform/PointerDispatcher.h"
#include "platform/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Ids start at 1 and come from one counter for all nodes, so an id never matches a listener of
// another node.
int nextListenerId() {
    static int counter = 0;
    return ++counter;
}

// Sine and cosine of an angle in degrees, exact at quarter turns so turned pixels stay on the grid.
std::pair<double, double> sinCosDegrees(double degrees) {
    const double turns = degrees / 90;
    if (turns == std::floor(turns)) {
        static constexpr double SIN[4] = {0, 1, 0, -1};
        // The second modulo brings negative turns into 0..3: -90 degrees gives -1, then 3, so the
        // sine is -1 and the cosine 0.
        const int quarter = int(((long long)turns % 4 + 4) % 4);
        return {SIN[quarter], SIN[(quarter + 1) % 4]};
    }
    const double radians = degrees * std::numbers::pi / 180;
    return {std::sin(radians), std::cos(radians)};
}

} // namespace

Rectangle transformRect(const Matrix& m, const Rectangle& r) {
    // All four corners are needed, since a turn or a negative scale can make any of them the
    // extreme one.
    const Point corners[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}),
                              m.transformPoint({r.x, r.bottom()}), m.transformPoint({r.right(), r.bottom()})};
    double left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

Matrix DisplayObject::transform() const {
    const auto [sn, cs] = sinCosDegrees(rotation);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Matrix DisplayObject::contentTransform() const {
    Matrix m;
    // The offset precedes the scale and turn, so the content point at the scrollRect's corner
    // lands exactly on (x, y) in the parent.
    if (scrollRect) m.translate(-scrollRect->x, -scrollRect->y);
    return m.concat(transform());
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = contentTransform();
    // Ancestors are applied nearest first, each with its own scroll offset, so scrolling a
    // container moves its descendants too.
    for (const DisplayObject* p = parent; p; p = p->parent)
        m.concat(p->contentTransform());
    return m;
}

DisplayObject& DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent)
        node = node->parent;
    return *node;
}

// Gives nullptr for a detached tree, whose root is not a stage and may not even be a Sprite.
Sprite* DisplayObject::stage() {
    auto* top = dynamic_cast<Sprite*>(&root());
    return top && top->isStage() ? top : nullptr;
}

std::optional<Rectangle> DisplayObject::_boundsThrough(const Matrix& toSpace) const {
    // The rectangle stands in for the content even when the content is empty or smaller.
    if (scrollRect) return transformRect(toSpace, *scrollRect);
    return _unclippedBounds(toSpace);
}

std::optional<Rectangle> DisplayObject::_unclippedBounds(const Matrix& toSpace) const {
    const std::optional<Rectangle> content = _contentBounds();
    if (!content) return std::nullopt;
    return transformRect(toSpace, *content);
}

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toSpace = concatenatedMatrix();
    // Goes from content to root, then back down into `space` through its inverse; the two nodes
    // need not be related as parent and child.
    if (space) toSpace.concat(Matrix(space->concatenatedMatrix()).invert());
    if (const std::optional<Rectangle> bounds = _boundsThrough(toSpace)) return *bounds;
    const Point origin = toSpace.transformPoint({});
    return {origin.x, origin.y, 0, 0};
}

double DisplayObject::width() const {
    const std::optional<Rectangle> bounds = _boundsThrough(contentTransform());
    return bounds ? bounds->width : 0;
}

double DisplayObject::height() const {
    const std::optional<Rectangle> bounds = _boundsThrough(contentTransform());
    return bounds ? bounds->height : 0;
}

void DisplayObject::setWidth(double value) {
    _rescaleTo(value, true);
}
void DisplayObject::setHeight(double value) {
    _rescaleTo(value, false);
}

// The parent-space size of a box of local size (w, h) turned by the rotation is
// |cos| * |scaleX| * w + |sin| * |scaleY| * h across (and the mirror of that down), solved for one scale.
void DisplayObject::_rescaleTo(double value, bool horizontal) {
    // The same box that contentTransform() would place, but before scale, turn and position.
    Matrix unscaled;
    if (scrollRect) unscaled.translate(-scrollRect->x, -scrollRect->y);
    const std::optional<Rectangle> local = _boundsThrough(unscaled);
    if (!local) return;
    const auto [sn, cs] = sinCosDegrees(rotation);
    const double along = horizontal ? local->width : local->height;
    const double across = horizontal ? local->height : local->width;
    const double otherScale = std::abs(horizontal ? scaleY : scaleX);
    // A box without extent cannot be scaled to a size, and at 90 degrees this scale does not
    // affect this axis: the old scale stays.
    if (along <= 0 || std::abs(cs) < 1e-12) return;
    // For a 100 x 50 box at 60 degrees with scaleY 1, width 100 needs (100 - 0.866 * 50) / (0.5 *
    // 100), about 1.13. The other side alone spans 43.3, so a smaller request ends at scale 0.
    const double magnitude =
        std::max(0.0, (value - std::abs(sn) * otherScale * across) / (std::abs(cs) * along));
    double& scale = horizontal ? scaleX : scaleY;
    // signbit also sees -0.0, so a mirrored node shrunk to zero is still mirrored when enlarged
    // again.
    scale = std::signbit(scale) ? -magnitude : magnitude;
}

Point DisplayObject::localToGlobal(Point local) const {
    return concatenatedMatrix().transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return concatenatedMatrix().invert().transformPoint(global);
}

bool DisplayObject::hitTestPoint(Point global) const {
    // Only this node and its descendants are tested; hidden ancestors and their scrollRects do not
    // prevent a hit.
    const Matrix toParent = parent ? parent->concatenatedMatrix() : Matrix{};
    return _hitThrough(Matrix(toParent).invert().transformPoint(global));
}

std::optional<Point> DisplayObject::_toContent(Point inParent) const {
    if (!visible) return std::nullopt;
    // Undoes transform() alone, so the visible window starts at (0, 0). With a scrollRect at x =
    // 100 and width 50, frame x 20 passes and becomes content x 120.
    const Point inFrame = Matrix(transform()).invert().transformPoint(inParent);
    if (!scrollRect) return inFrame;
    if (!Rectangle{0, 0, scrollRect->width, scrollRect->height}.contains(inFrame.x, inFrame.y))
        return std::nullopt;
    return Point{inFrame.x + scrollRect->x, inFrame.y + scrollRect->y};
}

bool DisplayObject::_hitThrough(Point inParent) const {
    const std::optional<Point> local = _toContent(inParent);
    if (!local) return false;
    // Children receive the point in this node's content coordinates, which is their parent space.
    // Their order is irrelevant to a yes or no answer.
    if (_hitContent(*local)) return true;
    if (const auto* sprite = dynamic_cast<const Sprite*>(this))
        for (const auto& child : sprite->children())
            if (child->_hitThrough(*local)) return true;
    return false;
}

int DisplayObject::addEventListener(const std::string& type, Listener listener) {
    const int id = nextListenerId();
    _listeners.push_back({id, type, std::move(listener)});
    return id;
}

void DisplayObject::removeEventListener(int id) {
    std::erase_if(_listeners, [id](const Registration& r) { return r.id == id; });
}

bool DisplayObject::hasEventListener(const std::string& type) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const Registration& r) { return r.type == type; });
}

void DisplayObject::dispatchEvent(MouseEvent& event) {
    // The path is fixed before any listener runs, and kept alive while the event travels.
    std::vector<std::shared_ptr<DisplayObject>> keepAlive;
    std::vector<DisplayObject*> path;
    for (DisplayObject* node = this; node; node = node->parent) {
        path.push_back(node);
        // A node not owned by a shared_ptr yields an empty pointer here instead of an exception;
        // it stays on the path but is not kept alive.
        if (auto owned = node->weak_from_this().lock()) keepAlive.push_back(std::move(owned));
    }
    event.target = this;
    // Cleared so the same event object can be dispatched again after a listener stopped it.
    event.propagationStopped = false;
    for (DisplayObject* node : path) {
        event.currentTarget = node;
        // Computed just before delivery, so nodes moved by earlier listeners are measured where
        // they are now.
        const Point local = node->globalToLocal({event.stageX, event.stageY});
        event.localX = local.x;
        event.localY = local.y;
        node->_notify(event);
        // Checked between nodes only: the remaining listeners of the node that stopped the event
        // still run.
        if (event.propagationStopped) break;
    }
}

void DisplayObject::_notify(MouseEvent& event) {
    // Working from ids means listeners added during delivery wait for the next event, and removed
    // ones are skipped.
    std::vector<int> ids;
    for (const Registration& r : _listeners)
        if (r.type == event.type) ids.push_back(r.id);
    for (int id : ids) {
        // A listener may remove itself or others while the event is delivered.
        auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                  [id](const Registration& r) { return r.id == id; });
        if (found == _listeners.end()) continue;
        // The copy keeps the function alive while it runs, even if it removes itself or an
        // addition reallocates the list.
        Listener listener = found->listener;
        listener(event);
    }
}

void DisplayObject::startDrag(std::optional<Rectangle> bounds, bool lockCenter) {
    if (PointerDispatcher* pointer = PointerDispatcher::current())
        pointer->startDrag(*this, bounds, lockCenter);
}

void DisplayObject::stopDrag() {
    if (PointerDispatcher* pointer = PointerDispatcher::current()) pointer->stopDrag();
}

Point DisplayObject::mousePosition() const {
    const PointerDispatcher* pointer = PointerDispatcher::current();
    return pointer ? globalToLocal(pointer->position()) : Point{};
}

void DisplayObject::_appendState(DisplayState& out) const {
    out.add(visible);
    // Nothing under a hidden node is drawn, so changes there leave the state equal and cached
    // images valid.
    if (!visible) return;
    out.add(x, y, rotation, scaleX, scaleY, alpha);
    out.add(colorTransform);
    _appendContentState(out);
}

void DisplayObject::_appendContentState(DisplayState& out) const {
    out.add(cacheAsBitmap);
    out.add(filters);
    // The flag tells a missing rectangle from a present one before its four values follow.
    out.add(scrollRect.has_value());
    if (scrollRect) out.add(scrollRect->x, scrollRect->y, scrollRect->width, scrollRect->height);
}

} // namespace platform

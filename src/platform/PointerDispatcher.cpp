/*
 * Turns pointer input into mouse events on the display tree. For each input, handle() moves a
 * dragged node, finds the target under the pointer or falls back to the root, reports a change of
 * hovered node, and then sends the events of that input kind. The hovered, pressed, last clicked
 * and dragged nodes are remembered between inputs as NodeRefs, because they may be destroyed in
 * the meantime. Constructing a dispatcher makes it the current one.
 */
#include "platform/PointerDispatcher.h"

#include "platform/KeyboardFocus.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <algorithm>

namespace platform {

namespace {

PointerDispatcher*& currentDispatcher() {
    static PointerDispatcher* dispatcher = nullptr;
    return dispatcher;
}

// nullopt: nothing hit here. A value: hit, with the target found below (nullptr: a bitmap or shape was
// hit and the nearest interactive ancestor takes it).
std::optional<DisplayObject*> findTarget(DisplayObject& node, Point inParent) {
    const std::optional<Point> content = node._toContent(inParent);
    if (!content) return std::nullopt;
    const Point local = *content;

    auto* sprite = dynamic_cast<Sprite*>(&node);
    if (!sprite) {
        if (!node.mouseEnabled || !node._hitContent(local)) return std::nullopt;
        // Still a hit, so nothing behind it is tried, but the parent decides who receives it.
        return node._interactive() ? &node : nullptr;
    }
    if (!node.mouseEnabled && !sprite->mouseChildren) return std::nullopt;
    const auto& children = sprite->children();
    // Walked from last to first, so where children overlap the later one wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const std::optional<DisplayObject*> found = findTarget(**it, local);
        if (!found) continue;
        // The sprite takes the hit itself when its children may not, or when the child named no
        // target. If it is not mouse-enabled either, the search goes on with the earlier children.
        if (sprite->mouseChildren && *found) return found;
        if (node.mouseEnabled) return &node;
    }
    if (node.mouseEnabled && node._hitContent(local)) return &node;
    return std::nullopt;
}

} // namespace

PointerDispatcher::PointerDispatcher() {
    currentDispatcher() = this;
}

PointerDispatcher::~PointerDispatcher() {
    // A dispatcher made later may have taken over, and its registration must survive this one's
    // end.
    if (currentDispatcher() == this) currentDispatcher() = nullptr;
}

PointerDispatcher* PointerDispatcher::current() {
    return currentDispatcher();
}

DisplayObject* PointerDispatcher::hitTarget(Sprite& root, Point global) {
    const std::optional<DisplayObject*> found = findTarget(root, global);
    return found ? *found : nullptr;
}

void PointerDispatcher::handle(Sprite& root, const PointerInput& input) {
    _position = {input.x, input.y};
    // Runs before the hit test, so the target is found with the dragged node in its new place.
    _followDrag();
    DisplayObject* hit = hitTarget(root, _position);
    DisplayObject& target = hit ? *hit : root;
    // A listener may release the last other reference to the target while more events are still to
    // be sent to it.
    const std::shared_ptr<DisplayObject> keepAlive = target.weak_from_this().lock();
    _updateOver(root, target);
    using Kind = PointerInput::Kind;
    switch (input.kind) {
    case Kind::Move:
        _send(target, MouseEventType::MOUSE_MOVE);
        break;
    case Kind::LeftDown:
        // Comes before the event, so mouse-down listeners already see the new focus.
        _updateFocus(target);
        _leftPress = NodeRef(target);
        _send(target, MouseEventType::MOUSE_DOWN);
        break;
    case Kind::LeftUp: {
        // A click needs press and release on the same target. The press is read and cleared before
        // any listener runs.
        const bool pressedHere = _leftPress.get() == &target;
        _leftPress = {};
        _send(target, MouseEventType::MOUSE_UP);
        if (!pressedHere) break;
        _send(target, MouseEventType::CLICK);
        if (_lastClick.get() == &target && input.timeMs - _lastClickTime <= DOUBLE_CLICK_MS) {
            // Forgetting the click keeps a third quick one from pairing with the second: three in
            // a row give a single double-click.
            _lastClick = {};
            _send(target, MouseEventType::DOUBLE_CLICK);
        } else {
            _lastClick = NodeRef(target);
            _lastClickTime = input.timeMs;
        }
        break;
    }
    case Kind::RightDown:
        _rightPress = NodeRef(target);
        break;
    case Kind::RightUp: {
        const bool pressedHere = _rightPress.get() == &target;
        _rightPress = {};
        if (pressedHere) _send(target, MouseEventType::RIGHT_CLICK);
        break;
    }
    }
}

void PointerDispatcher::_send(DisplayObject& target, const char* type) {
    MouseEvent event;
    event.type = type;
    event.stageX = _position.x;
    event.stageY = _position.y;
    target.dispatchEvent(event);
}

void PointerDispatcher::_updateOver(Sprite& root, DisplayObject& target) {
    DisplayObject* old = _over.get();
    if (old == &target) return;
    // Updated before sending, so a listener asking for the cursor sees the new node.
    _over = NodeRef(target);
    // A node taken out of the tree since then gets no mouse-out.
    if (old && root.contains(old)) _send(*old, MouseEventType::MOUSE_OUT);
    _send(target, MouseEventType::MOUSE_OVER);
}

// Pressing an input field focuses it. Pressing elsewhere takes the focus only from a text field
// and leaves any other focused node alone.
void PointerDispatcher::_updateFocus(DisplayObject& target) {
    auto* field = dynamic_cast<TextField*>(&target);
    if (field && field->type == TextFieldType::Input)
        KeyboardFocus::set(target.weak_from_this().lock());
    else if (KeyboardFocus::textField())
        KeyboardFocus::clear();
}

void PointerDispatcher::startDrag(DisplayObject& node, std::optional<Rectangle> bounds, bool lockCenter) {
    const Point inParent = node.parent ? node.parent->globalToLocal(_position) : _position;
    // Keeps the grab point under the pointer, in parent coordinates: a node at x 100 grabbed at
    // 130 has offset -30, so a pointer at 150 puts it at 120. A zero offset puts the node's origin
    // on the pointer.
    const Point offset = lockCenter ? Point{} : Point{node.x - inParent.x, node.y - inParent.y};
    _drag = Drag{NodeRef(node), bounds, offset};
    _followDrag();
}

void PointerDispatcher::stopDrag() {
    _drag.reset();
}

bool PointerDispatcher::handCursor() const {
    // Ancestors count too, so a child inside a button also shows the hand.
    for (const DisplayObject* node = _over.get(); node; node = node->parent)
        if (const auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->buttonMode) return true;
    return false;
}

DisplayObject* PointerDispatcher::dragged() const {
    return _drag ? _drag->node.get() : nullptr;
}

void PointerDispatcher::_followDrag() {
    if (!_drag) return;
    DisplayObject* node = _drag->node.get();
    if (!node) {
        _drag.reset();
        return;
    }
    // Converted afresh each time, because the parent may have moved since the drag began.
    const Point inParent = node->parent ? node->parent->globalToLocal(_position) : _position;
    double nx = inParent.x + _drag->offset.x, ny = inParent.y + _drag->offset.y;
    if (const auto& b = _drag->bounds) {
        // std::clamp needs its low bound first, so the edges are ordered in case right() is less
        // than x.
        nx = std::clamp(nx, std::min(b->x, b->right()), std::max(b->x, b->right()));
        ny = std::clamp(ny, std::min(b->y, b->bottom()), std::max(b->y, b->bottom()));
    }
    node->x = nx;
    node->y = ny;
}

// A node not held by a shared_ptr has an expired weak pointer from the start. It is marked as not
// owned, and get() then returns the raw pointer unchecked, so such a node must outlive the
// reference.
PointerDispatcher::NodeRef::NodeRef(DisplayObject& node)
    : weak(node.weak_from_this()), raw(&node), owned(!node.weak_from_this().expired()) {}

DisplayObject* PointerDispatcher::NodeRef::get() const {
    if (owned) return weak.expired() ? nullptr : raw;
    return raw;
}

} // namespace platform

#pragma once

#include "platform/DisplayObject.h"
#include "platform/PointerInput.h"

#include <memory>
#include <optional>

namespace platform {

class Sprite;

// Turns pointer input into mouse events on the display tree.
//
// The target is the topmost interactive node under the pointer: visible nodes are tested front to back,
// through their full transforms and scroll rectangles. A bitmap or shape that is hit gives the event to
// its nearest interactive ancestor; a node with mouseEnabled off is passed through (its children may
// still be hit unless mouseChildren is off too); a sprite with mouseChildren off takes the hits of its
// whole subtree. Where nothing is hit the root is the target.
//
// Events: mouseMove, mouseDown, mouseUp; click when press and release hit the same target; doubleClick
// after a second click on that target within DOUBLE_CLICK_MS; rightClick likewise for the right button;
// mouseOut on the old and mouseOver on the new target whenever the target changes. All bubble.
// A press on an editable text field gives it the keyboard focus; a press elsewhere takes the focus
// from a focused text field.
class PointerDispatcher {
public:
    static constexpr int64_t DOUBLE_CLICK_MS = 500;

    PointerDispatcher();
    ~PointerDispatcher();
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    // The dispatcher created last and still alive (the one the runtime feeds), or nullptr.
    static PointerDispatcher* current();

    void handle(Sprite& root, const PointerInput& input);

    // The node that events at `global` would target, or nullptr when nothing interactive is hit.
    static DisplayObject* hitTarget(Sprite& root, Point global);

    // The last pointer position (root coordinates).
    Point position() const { return _position; }
    // Whether the pointer is over a sprite with buttonMode on (or something inside one): the runtime
    // shows the hand cursor then.
    bool handCursor() const;

    // `node` follows the pointer from now on (see DisplayObject::startDrag).
    void startDrag(DisplayObject& node, std::optional<Rectangle> bounds, bool lockCenter);
    void stopDrag();
    DisplayObject* dragged() const;

private:
    // A node remembered between events: gone when its last owner lets it go. A node not owned by a
    // shared_ptr (a root on the caller's stack) is remembered by address.
    struct NodeRef {
        NodeRef() = default;
        explicit NodeRef(DisplayObject& node);
        DisplayObject* get() const;
        std::weak_ptr<DisplayObject> weak;
        DisplayObject* raw = nullptr;
        bool owned = false;
    };
    struct Drag {
        NodeRef node;
        std::optional<Rectangle> bounds;
        Point offset; // node position minus pointer, in the parent's coordinates
    };
    void _followDrag();
    void _send(DisplayObject& target, const char* type);
    void _updateOver(Sprite& root, DisplayObject& target);
    void _updateFocus(DisplayObject& target);

    Point _position;
    NodeRef _over, _leftPress, _rightPress, _lastClick;
    int64_t _lastClickTime = 0;
    std::optional<Drag> _drag;
};

} // namespace platform

#pragma once

#include "platform/Filter.h"
#include "platform/Geometry.h"
#include "platform/MouseEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayState;
class Renderer;
class Sprite;

// A node of the display tree. Held by std::shared_ptr; a child's parent is a plain pointer that the
// parent clears when it lets the child go.
//
// Placement: the node's content is scaled by scaleX/scaleY, turned by `rotation` degrees (clockwise on
// screen, y pointing down) and moved to (x, y) in its parent. With a scrollRect the node shows only that
// rectangle of its content, with the rectangle's top-left corner at the node's origin.
// alpha and colorTransform multiply down the tree. filters (and cacheAsBitmap) draw the node and its
// children into an image of their own, kept until anything in that subtree changes.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    using Listener = std::function<void(MouseEvent&)>;

    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject() = default;

    std::string name;
    double x = 0, y = 0;
    double rotation = 0; // degrees
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    ColorTransform colorTransform;
    std::vector<Filter> filters;
    std::optional<Rectangle> scrollRect;
    bool mouseEnabled = true;
    bool cacheAsBitmap = false;
    Sprite* parent = nullptr;

    // Local to parent (scale, rotation, translation).
    Matrix transform() const;
    // Content to parent: the scrollRect's offset, then transform().
    Matrix contentTransform() const;
    // Content to the coordinates of the tree's root.
    Matrix concatenatedMatrix() const;

    // The topmost ancestor (this when there is no parent); the stage when the tree is on it.
    DisplayObject& root();
    // The stage this node is on, or nullptr.
    Sprite* stage();

    // Size of the bounds in the parent's coordinates; the setters rescale the node to reach it.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double value);
    virtual void setHeight(double value);
    // The bounds of this node and everything under it, in the coordinates of `space` (nullptr: the root).
    // A node with a scrollRect measures as that rectangle. Empty content gives a zero-size rectangle at
    // this node's origin.
    Rectangle getBounds(const DisplayObject* space) const;

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Does the point (root coordinates) fall on what this node or its children draw? Invisible nodes and
    // points outside a scrollRect never hit.
    bool hitTestPoint(Point global) const;

    int addEventListener(const std::string& type, Listener listener);
    void removeEventListener(int id);
    bool hasEventListener(const std::string& type) const;
    // Sends the event with this node as its target, then up through its ancestors until one stops it.
    void dispatchEvent(MouseEvent& event);

    // Follow the pointer, keeping the offset at which it was grabbed, confined to `bounds` (parent
    // coordinates) when given. Only one node follows at a time; see PointerDispatcher.
    void startDrag(std::optional<Rectangle> bounds = std::nullopt, bool lockCenter = false);
    void stopDrag();
    // The pointer's last position in this node's coordinates (the origin when no dispatcher runs).
    Point mousePosition() const;

    // For the tree and the renderer: own content without children.
    virtual std::optional<Rectangle> _contentBounds() const { return std::nullopt; }
    virtual bool _hitContent(Point /*local*/) const { return false; }
    // Pointer events target interactive nodes; a press on a bitmap or shape targets its nearest
    // interactive ancestor.
    virtual bool _interactive() const { return false; }
    virtual void _drawContent(Renderer&, const Matrix& /*toTarget*/, const ColorTransform&) const {}
    // Everything that changes how this node draws, except its own placement, alpha and colour:
    // filters, scroll rectangle, content and children. Used to keep cached renderings.
    virtual void _appendContentState(DisplayState& out) const;
    // Own placement, alpha, colour and visibility, then the content state.
    void _appendState(DisplayState& out) const;
    // Called on every node of a subtree, parents first, as it joins or leaves a tree whose root is a stage.
    virtual void _addedToStage() {}
    virtual void _removedFromStage() {}
    // Bounds through `toSpace` (content coordinates to the target space): the scrollRect when there is
    // one, otherwise own content and children.
    std::optional<Rectangle> _boundsThrough(const Matrix& toSpace) const;
    virtual std::optional<Rectangle> _unclippedBounds(const Matrix& toSpace) const;
    // A point in the parent's content coordinates in this node's content coordinates; nullopt when the
    // node is invisible or the point lies outside its scrollRect.
    std::optional<Point> _toContent(Point inParent) const;
    // Hit test with the point in the parent's content coordinates.
    bool _hitThrough(Point inParent) const;

protected:
    // Rescales so that the bounds in the parent reach the given size along one axis.
    void _rescaleTo(double value, bool horizontal);

private:
    struct Registration {
        int id;
        std::string type;
        Listener listener;
    };
    void _notify(MouseEvent& event);
    std::vector<Registration> _listeners;
};

// Transformed corners of `r` and their bounding box.
Rectangle transformRect(const Matrix& m, const Rectangle& r);

} // namespace platform

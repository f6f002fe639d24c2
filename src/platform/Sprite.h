#pragma once

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

#include <climits>
#include <memory>
#include <vector>

namespace platform {

// The container: children draw in order, the last on top, above the sprite's own graphics.
// Bad indices throw std::out_of_range; naming a node that is not a child, or adding a node to its own
// subtree, throws std::invalid_argument.
class Sprite : public DisplayObject {
public:
    Sprite() = default;
    // Children that outlive their parent are left without one.
    ~Sprite() override;
    // The root of the displayed tree: nodes that join it are told they are on the stage.
    static std::shared_ptr<Sprite> createStage();

    Graphics graphics;
    bool mouseChildren = true;
    bool buttonMode = false;

    bool isStage() const { return _isStage; }

    // A child that has a parent already is taken from it first. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from index begin to end, both included (all by default).
    void removeChildren(int begin = 0, int end = INT_MAX);
    void setChildIndex(const DisplayObject& child, int index);
    int getChildIndex(const DisplayObject& child) const;
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child of that name, or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& childName) const;
    // True for this sprite itself and for anything under it.
    bool contains(const DisplayObject* node) const;
    int numChildren() const { return int(_children.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // The tree under this sprite as it stands: which node is whose child, and where each node is and how
    // it shows. Putting it back (the level checker returns a level to a state it has seen) calls no stage
    // hooks, and a node that joined the tree since leaves it.
    struct TreeSnapshot {
        struct Node {
            std::shared_ptr<DisplayObject> node;
            double x, y, rotation, scaleX, scaleY, alpha;
            bool visible;
            std::vector<std::shared_ptr<DisplayObject>> children; // a sprite's
            Sprite* sprite = nullptr;                             // the node, when it is a sprite
        };
        std::vector<Node> nodes;
    };
    TreeSnapshot snapshotTree();
    void restoreTree(const TreeSnapshot& saved);

    std::optional<Rectangle> _contentBounds() const override { return graphics.bounds(); }
    bool _hitContent(Point local) const override { return graphics.hitTest(local); }
    bool _interactive() const override { return true; }
    void _drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const override;
    void _appendContentState(DisplayState& out) const override;
    std::optional<Rectangle> _unclippedBounds(const Matrix& toSpace) const override;

private:
    void _checkIndex(int index, int limit) const;
    void _adopt(const std::shared_ptr<DisplayObject>& child, int index);
    std::shared_ptr<DisplayObject> _release(int index);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    bool _isStage = false;
};

} // namespace platform

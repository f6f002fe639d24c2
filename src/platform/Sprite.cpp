/*
 * Keeps a sprite's child list and the parent pointers that have to agree with it. A child from
 * elsewhere enters through _adopt and leaves through _release, which also run the stage hooks;
 * setChildIndex only reorders the list. Drawing, state and bounds go through the children in list
 * order. snapshotTree and restoreTree work on whole trees and write lists, parents and placement
 * directly.
 */
#include "platform/Sprite.h"

#include "platform/DisplayState.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// Parents hear first, then their children in order; a hook may change the tree, so each level works on
// a copy of its child list.
void tellStage(DisplayObject& node, bool added) {
    if (added)
        node._addedToStage();
    else
        node._removedFromStage();
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        const std::vector<std::shared_ptr<DisplayObject>> children = sprite->children();
        for (const auto& child : children)
            tellStage(*child, added);
    }
}

} // namespace

Sprite::~Sprite() {
    // A child whose parent pointer names another sprite is left as it is.
    for (const auto& child : _children)
        if (child->parent == this) child->parent = nullptr;
}

std::shared_ptr<Sprite> Sprite::createStage() {
    auto stage = std::make_shared<Sprite>();
    stage->_isStage = true;
    return stage;
}

// The limit itself is allowed: callers pass numChildren() to insert and numChildren() - 1 to reach
// an existing child. For an empty sprite the latter is -1, so every index throws.
void Sprite::_checkIndex(int index, int limit) const {
    if (index < 0 || index > limit) throw std::out_of_range("display child index " + std::to_string(index));
}

std::shared_ptr<DisplayObject> Sprite::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here can only move to the last occupied place: with three children that is
    // index 2, while a newcomer goes in at 3.
    const int top = child && child->parent == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> Sprite::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChild: no child");
    // contains is also true for the node itself, so one test covers both cases. A cycle would make
    // walks along the parent pointers endless.
    if (auto* asSprite = dynamic_cast<Sprite*>(child.get()); asSprite && asSprite->contains(this))
        throw std::invalid_argument("addChild: a node cannot hold itself or its ancestor");
    if (child->parent == this) {
        setChildIndex(*child, index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index changes nothing.
    _checkIndex(index, numChildren());
    if (child->parent) child->parent->removeChild(*child);
    _adopt(child, index);
    return child;
}

// The list and the parent pointer are set before the hooks run, so a hook finds the child in its
// place.
void Sprite::_adopt(const std::shared_ptr<DisplayObject>& child, int index) {
    _children.insert(_children.begin() + index, child);
    child->parent = this;
    if (stage()) tellStage(*child, true);
}

std::shared_ptr<DisplayObject> Sprite::_release(int index) {
    // This copy keeps the child alive after it is erased from the list.
    std::shared_ptr<DisplayObject> child = _children[size_t(index)];
    // The hooks run while the child is still attached, so they can still reach its parent.
    if (stage()) tellStage(*child, false);
    // A stage hook may have moved the child already.
    const auto at = std::find(_children.begin(), _children.end(), child);
    if (at != _children.end()) _children.erase(at);
    // A child that a hook gave to another sprite keeps that new parent.
    if (child->parent == this) child->parent = nullptr;
    return child;
}

std::shared_ptr<DisplayObject> Sprite::removeChild(const DisplayObject& child) {
    return _release(getChildIndex(child));
}

std::shared_ptr<DisplayObject> Sprite::removeChildAt(int index) {
    _checkIndex(index, numChildren() - 1);
    return _release(index);
}

void Sprite::removeChildren(int begin, int end) {
    // Without this, the default call on an empty sprite would throw in the index check.
    if (_children.empty()) return;
    end = std::min(end, numChildren() - 1);
    _checkIndex(begin, end);
    // Going from the back keeps the remaining indices valid. The size is looked at again each time
    // because a stage hook may have shortened the list.
    for (int i = end; i >= begin; --i)
        if (i < numChildren()) _release(i);
}

// The index is the place after the child has been taken out: moving A from 0 to 2 in A B C D gives
// B C A D. The parent stays the same and no stage hook runs.
void Sprite::setChildIndex(const DisplayObject& child, int index) {
    const int from = getChildIndex(child);
    _checkIndex(index, numChildren() - 1);
    std::shared_ptr<DisplayObject> moved = _children[size_t(from)];
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, std::move(moved));
}

int Sprite::getChildIndex(const DisplayObject& child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[size_t(i)].get() == &child) return i;
    throw std::invalid_argument("not a child: " + child.name);
}

std::shared_ptr<DisplayObject> Sprite::getChildAt(int index) const {
    _checkIndex(index, numChildren() - 1);
    return _children[size_t(index)];
}

std::shared_ptr<DisplayObject> Sprite::getChildByName(const std::string& childName) const {
    for (const auto& child : _children)
        if (child->name == childName) return child;
    return nullptr;
}

// Climbs from the node through its parents, so the work depends on depth and not on the number of
// children; null gives false.
bool Sprite::contains(const DisplayObject* node) const {
    for (; node; node = node->parent)
        if (node == this) return true;
    return false;
}

void Sprite::_drawContent(Renderer& renderer, const Matrix& toTarget, const ColorTransform& color) const {
    if (!graphics.empty()) renderer.drawTriangles(graphics.triangles(), toTarget, color);
    for (const auto& child : _children)
        renderer.drawObject(*child, toTarget, color);
}

void Sprite::_appendContentState(DisplayState& out) const {
    DisplayObject::_appendContentState(out);
    out.addId(graphics.version());
    // The count and each child's address are recorded as well as its state, so replacing a child
    // with one that looks the same still shows.
    out.addId(_children.size());
    for (const auto& child : _children) {
        out.addPointer(child.get());
        child->_appendState(out);
    }
}

std::optional<Rectangle> Sprite::_unclippedBounds(const Matrix& toSpace) const {
    std::optional<Rectangle> bounds = DisplayObject::_unclippedBounds(toSpace);
    for (const auto& child : _children) {
        const std::optional<Rectangle> childBounds =
            child->_boundsThrough(Matrix(child->contentTransform()).concat(toSpace));
        // A child without bounds adds nothing, so the result is empty only when neither the sprite
        // nor a child has any.
        if (!childBounds) continue;
        bounds = bounds ? bounds->unite(*childBounds) : *childBounds;
    }
    return bounds;
}

// Walks the tree with a work list instead of recursion. The sprite must be owned by a shared_ptr,
// because shared_from_this throws otherwise. The entries share ownership of the nodes, so a node
// removed later stays alive for the restore.
Sprite::TreeSnapshot Sprite::snapshotTree() {
    TreeSnapshot saved;
    std::vector<std::shared_ptr<DisplayObject>> pending{shared_from_this()};
    while (!pending.empty()) {
        std::shared_ptr<DisplayObject> node = std::move(pending.back());
        pending.pop_back();
        auto& entry = saved.nodes.emplace_back(TreeSnapshot::Node{node,
                                                                  node->x,
                                                                  node->y,
                                                                  node->rotation,
                                                                  node->scaleX,
                                                                  node->scaleY,
                                                                  node->alpha,
                                                                  node->visible,
                                                                  {},
                                                                  nullptr});
        if (auto* sprite = dynamic_cast<Sprite*>(node.get())) {
            entry.sprite = sprite;
            entry.children = sprite->_children;
            pending.insert(pending.end(), sprite->_children.begin(), sprite->_children.end());
        }
    }
    return saved;
}

// Has two passes: the first detaches newcomers while the present lists can still be walked, the
// second overwrites those lists with the saved ones. The first starts at this sprite and the
// second at the saved nodes, so call it on the sprite that took the snapshot.
void Sprite::restoreTree(const TreeSnapshot& saved) {
    std::vector<const DisplayObject*> kept;
    kept.reserve(saved.nodes.size());
    for (const auto& entry : saved.nodes)
        kept.push_back(entry.node.get());
    // Sorted by address for the binary search done for each child below.
    std::sort(kept.begin(), kept.end());
    std::vector<Sprite*> pending{this};
    while (!pending.empty()) {
        Sprite* sprite = pending.back();
        pending.pop_back();
        for (const auto& child : sprite->_children) {
            // Saved nodes are skipped here because the second pass sets their parents again.
            if (!std::binary_search(kept.begin(), kept.end(), child.get()) && child->parent == sprite)
                child->parent = nullptr;
            if (auto* inner = dynamic_cast<Sprite*>(child.get())) pending.push_back(inner);
        }
    }
    for (const auto& entry : saved.nodes) {
        DisplayObject& node = *entry.node;
        node.x = entry.x;
        node.y = entry.y;
        node.rotation = entry.rotation;
        node.scaleX = entry.scaleX;
        node.scaleY = entry.scaleY;
        node.alpha = entry.alpha;
        node.visible = entry.visible;
        if (Sprite* sprite = entry.sprite) {
            sprite->_children = entry.children;
            for (const auto& child : entry.children)
                child->parent = sprite;
        }
    }
}

} // namespace platform

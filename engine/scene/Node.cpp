/*
 * Keeps a tree of reference-counted nodes and turns it into transforms, opacities and draw calls.
 * A parent retains its children in a list sorted by z, while a child holds a plain pointer back.
 * Running state flows down through onEnter and onExit, which also resume and pause the node's
 * actions and scheduled callbacks in the Director's managers. Setters mark the cached transform or
 * the scene as changed, and visit later walks the tree, combining each node's transform and
 * opacity with its parent's. The enter, exit and cleanup walks use snapshots, because callbacks
 * may change the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

namespace {

// Shares the key space of the node's other callbacks: unschedule with this string would stop
// update as well.
const char* const kUpdateKey = "scheduleUpdate";

// Adding 127 rounds to the nearest value: 128 * 127 = 16256, plus 127 is 16383, and / 255 gives 64
// where plain division gives 63. A parent of 255 leaves the own value unchanged.
std::uint8_t multiplyOpacity(std::uint8_t own, std::uint8_t parent) {
    return static_cast<std::uint8_t>((own * parent + 127) / 255);
}

ActionManager& actions() {
    return Director::getInstance().getActionManager();
}

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}

// Game code may add or remove siblings from an enter or exit callback, so the walk holds its
// own references and skips children that have left meanwhile.
template <typename Visit>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, Visit visit) {
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (auto& child : snapshot) {
        // A child added during the walk is not in the snapshot; addChild enters it by itself if
        // the parent is running.
        if (child->getParent() == parent) {
            visit(child.get());
        }
    }
}

}  // namespace

bool Node::sceneChanged = true;
// Goes up when a child is inserted, removed or reordered, but not when a position, colour or other
// property changes.
unsigned Node::treeRevision = 0;

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

void Node::fillWindow() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance().getWinSize());
}

Node::~Node() {
    for (Node* child : children) {
        // A child that others still hold outlives this node, so its back pointer must not dangle.
        child->parent = nullptr;
        child->release();
    }
    if (userObject) {
        userObject->release();
    }
    Director& director = Director::getInstance();
    // The managers know this node by its address, so their entries have to go before the memory
    // does.
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
}

void Node::addChild(Node* child) {
    if (child) {
        // Keeps the z order and tag the child already carries, for instance from setLocalZOrder
        // before it had a parent.
        addChild(child, child->localZOrder, child->tag);
    } else {
        addChild(child, 0, -1);
    }
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag : -1);
}

void Node::addChild(Node* child, int z, int childTag) {
    // A child that has a parent is refused, not moved: it has to be removed from the old one
    // first.
    if (!child || child == this || child->parent) {
        logError("Node::addChild: %s", !child          ? "null child"
                                       : child == this ? "a node cannot be its own child"
                                                       : "the child already has a parent");
        return;
    }
    child->retain();
    child->parent = this;
    child->tag = childTag;
    insertChild(child, z);
    markSceneChanged();
    if (running) {
        child->onEnter();
        // The child's onEnter may have detached it or stopped this node, and then the second
        // callback must not follow.
        if (child->parent == this && running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::addChild(Node* child, int z, const std::string& childName) {
    // Named before it enters, so its onEnter can already be found by name.
    if (child && !child->parent) {
        child->name = childName;
    }
    addChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder = z;
    // Finds the first sibling with a larger z, so equal values keep the order they were added in:
    // inserting 0 into 0, 0, 5 places it just before the 5. visit relies on this sorting.
    auto position =
        std::upper_bound(children.begin(), children.end(), z,
                         [](int value, const Node* other) { return value < other->localZOrder; });
    children.insert(position, child);
    ++treeRevision;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent != this) {
        return;
    }
    // Holds the child through its callbacks and past the release below, which may drop the last
    // other reference.
    RefPtr<Node> keepAlive(child);
    // The child exits and is cleaned up while still attached, so its callbacks can reach the
    // parent. Without cleanup its actions and schedules stay registered but paused, and resume if
    // it is added again.
    if (child->running) {
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    // The exit callbacks may already have moved the child elsewhere.
    auto found = std::find(children.begin(), children.end(), child);
    if (child->parent != this || found == children.end()) {
        return;
    }
    children.erase(found);
    child->parent = nullptr;
    ++treeRevision;
    markSceneChanged();
    child->release();
}

void Node::removeChildByTag(int childTag, bool cleanupChild) {
    if (Node* child = getChildByTag(childTag)) {
        removeChild(child, cleanupChild);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    forEachChildSafely(this, children, [this, cleanupChildren](Node* child) {
        removeChild(child, cleanupChildren);
    });
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent) {
        parent->removeChild(this, cleanupSelf);
    }
}

void Node::reorderChild(Node* child, int z) {
    auto found = std::find(children.begin(), children.end(), child);
    if (!child || found == children.end()) {
        logError("Node::reorderChild: the node is not a child of this node");
        return;
    }
    // Only the position in the list changes: the child is neither released nor sent exit and enter
    // callbacks.
    children.erase(found);
    insertChild(child, z);
    markSceneChanged();
}

Node* Node::getChildByTag(int childTag) const {
    // Looks at direct children only, and the lowest in z order wins when several share a tag.
    for (Node* child : children) {
        if (child->tag == childTag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& childName) const {
    for (Node* child : children) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent) {
        // The parent has to move the node within its sorted list; writing the field alone would
        // leave the list out of order.
        parent->reorderChild(this, z);
    } else {
        localZOrder = z;
    }
}

void Node::setUserObject(Ref* object) {
    if (object) {
        // Retained before the old one is released, so setting the same object again cannot destroy
        // it.
        object->retain();
    }
    if (userObject) {
        userObject->release();
    }
    userObject = object;
}

void Node::setPosition(const Vec2& value) {
    if (position == value) {
        return;
    }
    position = value;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& value) {
    if (anchorPoint == value) {
        return;
    }
    anchorPoint = value;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
}

void Node::setContentSize(const Size& value) {
    if (contentSize == value) {
        return;
    }
    contentSize = value;
    // The anchor is a fraction of the size, so a new size moves the origin too.
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float x, float y) {
    if (scaleX == x && scaleY == y) {
        return;
    }
    scaleX = x;
    scaleY = y;
    markTransformDirty();
}

void Node::setScaleX(float x) {
    setScale(x, scaleY);
}

void Node::setScaleY(float y) {
    setScale(scaleX, y);
}

void Node::setRotation(float degrees) {
    if (rotation == degrees) {
        return;
    }
    rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool value) {
    if (visible == value) {
        return;
    }
    visible = value;
    markSceneChanged();
}

void Node::setOpacity(std::uint8_t value) {
    if (opacity == value) {
        return;
    }
    opacity = value;
    markSceneChanged();
}

std::uint8_t Node::getDisplayedOpacity() const {
    // Climbs until an ancestor does not cascade, which gives the same value that visit passes to
    // draw.
    if (parent && parent->cascadeOpacity) {
        return multiplyOpacity(opacity, parent->getDisplayedOpacity());
    }
    return opacity;
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity = enabled;
    markSceneChanged();
}

void Node::setColor(const Color3B& value) {
    if (color == value) {
        return;
    }
    color = value;
    markSceneChanged();
}

// Setters that change nothing leave the picture alone, so an idle screen is not redrawn.
void Node::markTransformDirty() {
    transformDirty = true;
    markSceneChanged();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty) {
        // p ↦ position + (ignore ? A : 0) + R·S·(p − A), rotation clockwise on a y-up screen.
        const Vec2 anchor = getAnchorPointInPoints();
        float cosine = 1;
        float sine = 0;
        if (rotation != 0) {
            const float radians = rotation * 3.14159265358979323846f / 180.0f;
            cosine = std::cos(radians);
            sine = std::sin(radians);
        }
        // With rotation 90 and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0)
        // goes to (0, -1): right turns to down, which is clockwise.
        transform.a = cosine * scaleX;
        transform.b = -sine * scaleX;
        transform.c = sine * scaleY;
        transform.d = cosine * scaleY;
        // When the anchor is ignored, the unrotated, unscaled corner lands on the position: size
        // 100 x 50, anchor 0.5 and position (10, 20) give origin (60, 45), and taking off (50, 25)
        // leaves (10, 20).
        Vec2 origin = ignoreAnchorForPosition ? position + anchor : position;
        transform.tx = origin.x - (transform.a * anchor.x + transform.c * anchor.y);
        transform.ty = origin.y - (transform.b * anchor.x + transform.d * anchor.y);
        transformDirty = false;
    }
    return transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform result = getNodeToParentTransform();
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        // Each ancestor is put on the outside, so a point goes through the node's own transform
        // first and the root's last.
        result = ancestor->getNodeToParentTransform().concat(result);
    }
    return result;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the content corner: in a 100 x 50 node anchored at its
    // centre, node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space and covers this node's content only, not its children.
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), contentSize));
}

void Node::onEnter() {
    // Set before the children enter, so that a child added from one of their callbacks is entered
    // at once by addChild. The check below then skips children that have already entered that way.
    running = true;
    resume();
    forEachChildSafely(this, children, [this](Node* child) {
        if (running && !child->running) {
            child->onEnter();
        }
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, children, [this](Node* child) {
        if (running && child->running) {
            child->onEnterTransitionDidFinish();
        }
    });
}

void Node::onExit() {
    // Cleared first, so a child added during the exit callbacks is not entered.
    running = false;
    pause();
    forEachChildSafely(this, children, [](Node* child) {
        if (child->running) {
            child->onExit();
        }
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(this, children, [](Node* child) { child->cleanup(); });
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform,
                 std::uint8_t parentOpacity) {
    if (!visible) {
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    const std::uint8_t displayed = multiplyOpacity(opacity, parentOpacity);
    // Passing 255 leaves the children with their own opacity.
    const std::uint8_t passedOn = cascadeOpacity ? displayed : 255;
    std::size_t i = 0;
    // Children with negative z go behind this node's own drawing: z of -1, 0 and 2 are drawn as
    // -1, the node, 0, 2.
    for (; i < children.size() && children[i]->localZOrder < 0; ++i) {
        children[i]->visit(renderer, world, passedOn);
    }
    draw(renderer, world, displayed);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, world, passedOn);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

Action* Node::runAction(Action* action) {
    // Given to a node that is not running, the action starts paused and waits for the resume in
    // onEnter.
    actions().addAction(action, this, !running);
    return action;
}

void Node::stopAction(Action* action) {
    // Leaves an action alone when it runs on another node.
    if (action && action->getTarget() == this) {
        actions().removeAction(action);
    }
}

void Node::stopActionByTag(int actionTag) {
    actions().removeActionByTag(actionTag, this);
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int actionTag) const {
    return actions().getActionByTag(actionTag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    // The interval of 0 asks for a call on every tick, and the key lets unscheduleUpdate find the
    // entry.
    scheduler().schedule([this](float dt) { update(dt); }, this, kUpdateKey, 0, kRepeatForever, 0,
                         !running);
}

void Node::unscheduleUpdate() {
    scheduler().unschedule(kUpdateKey, this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    // This takes the update callback with it, as it is registered for the same target.
    scheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

}  // namespace engine

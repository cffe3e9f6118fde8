#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Action;
class Renderer;

// One element of the scene graph. A parent owns its children (one reference each); game code
// keeps plain pointers to nodes it bound. Children are kept in drawing order: local z-order,
// then the order in which they were added or last reordered.
//
// Actions and scheduled callbacks of a node run only while it is running (between onEnter and
// onExit); they are kept, paused, while it is not. Removing a node with cleanup stops them for
// good. A node that is removed from inside one of its own callbacks (an action, a schedule, a
// touch handler) stays alive until that callback returns. Main thread only.
class Node : public Ref {
public:
    // Public for `createAutoreleased`; game code makes nodes with `create()`.
    Node() = default;
    ~Node() override;

    static Node* create();
    virtual bool init();

    // Children and parent.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Without cleanup the child keeps its actions and schedules (paused) for re-use elsewhere.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child behind all siblings of the same z-order that it now precedes in time.
    void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children; }
    std::size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }

    int getLocalZOrder() const { return localZOrder; }
    // Same as reorderChild on the parent; a node without parent just takes the value.
    void setLocalZOrder(int z);
    int getTag() const { return tag; }
    void setTag(int value) { tag = value; }
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    // The user object is retained until replaced or the node dies; user data is not owned.
    Ref* getUserObject() const { return userObject; }
    void setUserObject(Ref* object);
    void* getUserData() const { return userData; }
    void setUserData(void* data) { userData = data; }

    // Geometry, in the parent's space.
    const Vec2& getPosition() const { return position; }
    void setPosition(const Vec2& value);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    // Normalised: (0, 0) is the lower left corner of the content, (1, 1) the upper right.
    const Vec2& getAnchorPoint() const { return anchorPoint; }
    virtual void setAnchorPoint(const Vec2& value);
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return contentSize; }
    virtual void setContentSize(const Size& value);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setScale(float scale);
    void setScale(float x, float y);
    void setScaleX(float x);
    void setScaleY(float y);
    // Degrees, clockwise on screen.
    float getRotation() const { return rotation; }
    void setRotation(float degrees);

    // Appearance. A hidden node draws nothing, nor do its children, and its subtree gets no input.
    bool isVisible() const { return visible; }
    virtual void setVisible(bool value);
    std::uint8_t getOpacity() const { return opacity; }
    virtual void setOpacity(std::uint8_t value);
    // Own opacity times the displayed opacity of the parent (when the parent cascades) / 255.
    std::uint8_t getDisplayedOpacity() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    const Color3B& getColor() const { return color; }
    virtual void setColor(const Color3B& value);

    // Transforms. Parent space is where `position` lives; world space is the scene's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Life on stage. Overrides must call the base version.
    bool isRunning() const { return running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();

    // Drawing: `visit` draws children with z < 0, then the node, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity);

    // Actions. The node runs the action it is given and retains it while it runs.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduled callbacks, run after the frame's actions in the order they were scheduled.
    // `repeat` counts the calls after the first (kRepeatForever for no end); `delay` is the
    // time before the first call. Scheduling a key again replaces it.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Holds (and lets go of) this node's actions and schedules without losing them.
    void pause();
    void resume();

    // Set by every change that alters the picture; the director clears it after drawing.
    static void markSceneChanged() { sceneChanged = true; }
    static bool isSceneChanged() { return sceneChanged; }
    static void clearSceneChanged() { sceneChanged = false; }
    // Advances on every change of tree shape or order, so input can cache drawing order.
    static unsigned getTreeRevision() { return treeRevision; }

protected:
    void markTransformDirty();
    // Anchors at the centre, which is then ignored for positioning, and takes the window's size
    // in design points: how scenes and layers start.
    void fillWindow();

private:
    void insertChild(Node* child, int z);

    static bool sceneChanged;
    static unsigned treeRevision;

    Node* parent = nullptr;
    std::vector<Node*> children;
    int localZOrder = 0;
    int tag = -1;
    std::string name;
    Ref* userObject = nullptr;
    void* userData = nullptr;

    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    bool ignoreAnchorForPosition = false;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    mutable AffineTransform transform;
    mutable bool transformDirty = true;

    bool visible = true;
    std::uint8_t opacity = 255;
    bool cascadeOpacity = true;
    Color3B color;
    bool running = false;
};

}  // namespace engine

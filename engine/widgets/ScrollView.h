#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

// A window of `viewSize` points onto a larger container node, its child. The content offset is
// the container's position: (0, 0) shows the container's lower-left corner at the view's
// lower-left; the offset stays between the view size minus the container's (scaled) size and
// 0 on each axis. The view draws its children clipped to its rectangle (switchable).
//
// Its own touch handling (on by default; `setTouchEnabled(false)` lets the owner drive the offset
// instead) takes a touch that begins inside the shown view, swallows it, and drags the offset
// along the allowed direction; past a limit the content follows at half the finger's speed and
// springs back within the limits when released. `setContentOffset(offset, true)` glides there
// over a short ease-out; a glide ends early when a drag begins or the offset is set at once.
// Anchored at its lower-left corner. Main thread only.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // Seconds of an animated move and of the spring back.
    static constexpr float kAnimationDuration = 0.15f;

    // A new empty container when `container` is null.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    using Node::init;
    bool init(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container; }
    // Replaces the container (the old one leaves the view); the offset starts at (0, 0).
    void setContainer(Node* node);

    void setDirection(Direction value) { direction = value; }
    Direction getDirection() const { return direction; }
    void setBounceable(bool value) { bounceable = value; }
    bool isBounceable() const { return bounceable; }
    void setClippingToBounds(bool value);
    bool isClippingToBounds() const { return clipping; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }

    // At once, or gliding when animated. A bounceable view takes the offset as it is (an owner
    // may page past the limits); one that is not keeps it within them.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(); }
    bool isAnimating() const { return animating; }
    bool isDragging() const { return dragging; }

    // Called after every change of the offset (drag, glide or set).
    void setScrollHandler(std::function<void(ScrollView*)> handler) {
        scrollHandler = std::move(handler);
    }

    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded();
    void stopAnimation();
    void stepAnimation(float dt);
    void moveContainer(const Vec2& offset);
    Vec2 clampToLimits(const Vec2& offset) const;

    Node* container = nullptr;  // child
    RefPtr<EventListenerTouchOneByOne> listener;
    Direction direction = Direction::Both;
    bool bounceable = true;
    bool clipping = true;
    bool touchEnabled = true;
    bool dragging = false;

    bool animating = false;
    Vec2 animationFrom;
    Vec2 animationTo;
    float animationDuration = 0;
    double animationElapsed = 0;
    std::function<void(ScrollView*)> scrollHandler;
};

}  // namespace engine

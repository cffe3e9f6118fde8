/*
 * Moves a container node inside a fixed view by dragging, by direct offsets or by a timed glide,
 * and clips drawing to the view if asked. The content offset is simply the container's position,
 * and moveContainer is the step through which drags, jumps and glides change it and tell the
 * scroll handler. A touch or a new offset stops a running glide, so two sources do not move the
 * container at once. When a drag ends beyond the limits, a glide brings the content back.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/TouchHit.h"

namespace engine {

namespace {

const char* const kAnimationKey = "ScrollView.animation";
constexpr float kPi = 3.14159265358979323846f;

// Sine ease-out: quick at first, settling gently on the target.
float easeOut(float t) {
    // The sine reaches 0.5 at t = 1/3, so half the way is covered in the first third of the time.
    return std::sin(t * kPi / 2);
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* newContainer) {
    if (!Node::init()) {
        return false;
    }
    setViewSize(viewSize);
    // A container is made when none is given, because the offset methods dereference it without a
    // check.
    setContainer(newContainer ? newContainer : Node::create());
    listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    // A cancelled touch ends like a released one, so content pulled past a limit still glides
    // back.
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchEnded(); };
    addSwallowingTouchListener(this, listener.get());
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
}

void ScrollView::setContainer(Node* node) {
    // Ignoring null keeps the container set once init has run.
    if (!node || node == container) {
        return;
    }
    // A running glide was aimed at the old container and would go on to move the new one.
    stopAnimation();
    if (container) {
        removeChild(container, true);
    }
    container = node;
    // With the anchor at the lower-left corner and not ignored, the position is the offset of that
    // corner from the view's own.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2());
    container->setPosition(Vec2());
    addChild(container);
}

void ScrollView::setClippingToBounds(bool value) {
    clipping = value;
    markSceneChanged();
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled = enabled;
    listener->setEnabled(enabled);
    if (!enabled) {
        // Ends a drag in progress, so a later move or end of that touch does nothing.
        dragging = false;
    }
}

Vec2 ScrollView::getContentOffset() const {
    return container->getPosition();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = container->getContentSize();
    // A view 100 wide with content 300 wide at scale 1 gives -200; content 60 wide gives 0, so
    // small content cannot be moved to negative offsets.
    return Vec2(std::min(0.0f, view.width - content.width * container->getScaleX()),
                std::min(0.0f, view.height - content.height * container->getScaleY()));
}

Vec2 ScrollView::clampToLimits(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // std::clamp requires that low is not above high on either axis.
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::moveContainer(const Vec2& offset) {
    // The handler is told of real changes alone, and after the position is set, so it reads the
    // new offset.
    if (offset == container->getPosition()) {
        return;
    }
    container->setPosition(offset);
    if (scrollHandler) {
        scrollHandler(this);
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A bounceable view accepts offsets beyond the limits here; otherwise they are clamped before
    // the jump or glide.
    const Vec2 target = bounceable ? offset : clampToLimits(offset);
    if (animated) {
        setContentOffsetInDuration(target, kAnimationDuration);
        return;
    }
    stopAnimation();
    moveContainer(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Clears the previous glide before the same key is scheduled again. The offset is used as
    // given, without clamping.
    stopAnimation();
    if (seconds <= 0) {
        moveContainer(offset);
        return;
    }
    animating = true;
    animationFrom = getContentOffset();
    animationTo = offset;
    animationDuration = seconds;
    animationElapsed = 0;
    schedule([this](float dt) { stepAnimation(dt); }, kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animationElapsed += dt;
    // The same tolerance as interval actions, so a glide of d seconds ends on frame d × 60.
    if (animationElapsed + 1e-4 >= animationDuration) {
        // Stopping comes before the last move because the scroll handler may start a new glide
        // from inside it, which a later stop would cancel.
        stopAnimation();
        moveContainer(animationTo);
        return;
    }
    const float t = easeOut(static_cast<float>(animationElapsed / animationDuration));
    moveContainer(animationFrom + (animationTo - animationFrom) * t);
}

void ScrollView::stopAnimation() {
    if (animating) {
        animating = false;
        unschedule(kAnimationKey);
    }
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // While one finger drags, a second is refused, so the content follows a single touch.
    if (!touchEnabled || dragging || !isShownInTree(this) ||
        !containsWorldPoint(this, touch->getLocation())) {
        return false;
    }
    // Touching gliding content catches it where it is.
    stopAnimation();
    dragging = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging) {
        return;
    }
    // Both points are converted to the view's own space, where the container's position is
    // measured, so the drag still matches the finger when the view is scaled or rotated.
    Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction == Direction::Horizontal) {
        delta.y = 0;
    } else if (direction == Direction::Vertical) {
        delta.x = 0;
    }
    const Vec2 current = getContentOffset();
    const Vec2 wanted = current + delta;
    const Vec2 inside = clampToLimits(wanted);
    Vec2 next = inside;
    if (bounceable) {
        // Beyond a limit the content follows at half the finger's speed, so the edge is felt.
        const bool alreadyBeyond = clampToLimits(current) != current;
        // With limits -200 to 0, moving by -30 from -190 wants -220; the 20 beyond the edge is
        // halved, giving -210. A further -30 starts beyond the limit and is halved whole, giving
        // -225.
        next = alreadyBeyond ? current + delta * 0.5f : inside + (wanted - inside) * 0.5f;
    }
    moveContainer(next);
}

void ScrollView::onTouchEnded() {
    if (!dragging) {
        return;
    }
    dragging = false;
    const Vec2 inside = clampToLimits(getContentOffset());
    if (inside != getContentOffset()) {
        setContentOffsetInDuration(inside, kAnimationDuration);
    }
}

void ScrollView::onExit() {
    // If the flag stayed set after leaving the scene, onTouchBegan would refuse new touches.
    dragging = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentOpacity) {
    if (!isVisible()) {
        return;
    }
    if (!clipping) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    // The world transform serves the clip rectangle alone; Node::visit is still given the
    // parent's. The push and pop must stay paired around it, or the clip would reach nodes drawn
    // later.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushClipRect(world.applyToRect(Rect(Vec2(), getViewSize())));
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popClipRect();
}

}  // namespace engine

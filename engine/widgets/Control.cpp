/*
 * Follows one touch from its beginning to its end or cancellation and turns it into control events
 * and a highlighted state. onTouchBegan decides whether to take the touch and sets `tracking`; the
 * other touch methods do nothing without it. Each phase updates the highlight first and then calls
 * the handlers through sendActionsForControlEvents, so handlers see the new state.
 */
#include "engine/widgets/Control.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/widgets/TouchHit.h"

namespace engine {

Control::Control() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Control::init() {
    if (!Node::init()) {
        return false;
    }
    trackTouches(this, &Control::onTouchBegan, &Control::onTouchMoved, &Control::onTouchEnded,
                 &Control::onTouchCancelled);
    return true;
}

void Control::addHandler(ControlEvent events, Handler handler) {
    if (handler) {
        handlers.push_back(Registration{events, std::move(handler)});
    }
}

// Replaces whatever was registered for this event; an empty handler just removes it, because
// addHandler ignores empty ones.
void Control::setTouchUpInsideHandler(Handler handler) {
    removeHandlers(ControlEvent::TouchUpInside);
    addHandler(ControlEvent::TouchUpInside, std::move(handler));
}

void Control::removeHandlers(ControlEvent events) {
    for (Registration& registration : handlers) {
        // Only the given bits are cleared: a handler for TouchDown and TouchUpInside stays
        // registered for TouchDown when TouchUpInside is removed. It is erased once no bit is
        // left.
        registration.events = static_cast<ControlEvent>(static_cast<unsigned>(registration.events) &
                                                        ~static_cast<unsigned>(events));
    }
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(),
                       [](const Registration& r) { return static_cast<unsigned>(r.events) == 0; }),
        handlers.end());
}

void Control::sendActionsForControlEvents(ControlEvent event) {
    RefPtr<Control> keepAlive(this);
    // A handler may register or remove handlers; the ones of this moment all run.
    std::vector<Handler> calls;
    for (const Registration& registration : handlers) {
        if (hasControlEvent(registration.events, event)) {
            calls.push_back(registration.handler);
        }
    }
    for (Handler& call : calls) {
        call(this, event);
    }
}

void Control::setEnabled(bool value) {
    if (enabled != value) {
        enabled = value;
        if (!enabled) {
            // The fields are set directly, so onStateChanged runs once for the whole change. A
            // touch in progress is dropped without a further event, as its later phases find
            // `tracking` false.
            tracking = false;
            highlighted = false;
        }
        onStateChanged();
    }
}

void Control::setSelected(bool value) {
    if (selected != value) {
        selected = value;
        onStateChanged();
    }
}

void Control::setHighlighted(bool value) {
    if (highlighted != value) {
        highlighted = value;
        onStateChanged();
    }
}

ControlState Control::getState() const {
    // The order ranks the states: a selected control under the finger answers Highlighted, and a
    // disabled one Disabled.
    if (!enabled) {
        return ControlState::Disabled;
    }
    if (highlighted) {
        return ControlState::Highlighted;
    }
    return selected ? ControlState::Selected : ControlState::Normal;
}

bool Control::isTouchInside(const Touch* touch) const {
    return containsWorldPoint(this, touch->getLocation());
}

bool Control::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked.
    if (!enabled || tracking || !isShownInTree(this) || !isTouchInside(touch)) {
        return false;
    }
    tracking = true;
    // The touch starts inside, so a first move to the outside already counts as a crossing and
    // sends DragExit.
    wasInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch) {
    if (!tracking) {
        return;
    }
    const bool inside = isTouchInside(touch);
    setHighlighted(inside);
    // A crossing is reported before the position: leaving sends DragExit and then DragOutside.
    if (inside != wasInside) {
        sendActionsForControlEvents(inside ? ControlEvent::DragEnter : ControlEvent::DragExit);
    }
    wasInside = inside;
    sendActionsForControlEvents(inside ? ControlEvent::DragInside : ControlEvent::DragOutside);
}

void Control::onTouchEnded(Touch* touch) {
    if (!tracking) {
        return;
    }
    RefPtr<Control> keepAlive(this);
    // Cleared before the handlers run, so one that removes the control does not cause a
    // TouchCancel from onExit after the touch has ended.
    tracking = false;
    const bool inside = isTouchInside(touch);
    setHighlighted(false);
    if (inside) {
        sendActionsForControlEvents(ControlEvent::TouchUpInside);
        onTouchUpInside();
    } else {
        sendActionsForControlEvents(ControlEvent::TouchUpOutside);
    }
}

void Control::onTouchCancelled() {
    if (!tracking) {
        return;
    }
    tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void Control::onExit() {
    // A control that leaves the scene with a finger on it still ends the touch for its handlers,
    // with TouchCancel.
    onTouchCancelled();
    Node::onExit();
}

}  // namespace engine

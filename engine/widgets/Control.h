#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Touch;

// The touch phases a control reports; handlers register for one or several (bits may be or'ed).
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    DragInside = 1u << 1,
    DragOutside = 1u << 2,
    DragEnter = 1u << 3,
    DragExit = 1u << 4,
    TouchUpInside = 1u << 5,
    TouchUpOutside = 1u << 6,
    TouchCancel = 1u << 7,
    ValueChanged = 1u << 8,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasControlEvent(ControlEvent set, ControlEvent event) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(event)) != 0;
}

// The look a control shows; a disabled control is disabled whatever else holds.
enum class ControlState { Normal, Highlighted, Disabled, Selected };

// Base of the widgets that take a finger: it tracks one touch and reports its phases to the
// handlers. Its listener has the control's scene-graph priority and swallows; a touch is taken
// only when it begins inside the control's content while the control is enabled and shown (it
// and every ancestor visible). While held, the control is highlighted when the finger is inside.
// Handlers get the control as sender and may remove it; it stays alive until they return.
// Anchored at its centre. Main thread only.
class Control : public Node {
public:
    using Handler = std::function<void(Ref*, ControlEvent)>;

    Control();
    bool init() override;

    // Handlers run in registration order for every event in `events`.
    void addHandler(ControlEvent events, Handler handler);
    void setTouchUpInsideHandler(Handler handler);
    void removeHandlers(ControlEvent events);
    void sendActionsForControlEvents(ControlEvent event);

    virtual void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    virtual void setSelected(bool value);
    bool isSelected() const { return selected; }
    virtual void setHighlighted(bool value);
    bool isHighlighted() const { return highlighted; }
    ControlState getState() const;
    bool isTouchInside(const Touch* touch) const;

    void onExit() override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void onStateChanged() {}
    // Hooks for subclasses; the base has reported the event already.
    virtual void onTouchUpInside() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();

    struct Registration {
        ControlEvent events;
        Handler handler;
    };
    std::vector<Registration> handlers;
    bool enabled = true;
    bool selected = false;
    bool highlighted = false;
    bool tracking = false;
    bool wasInside = false;
};

}  // namespace engine

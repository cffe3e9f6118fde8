#pragma once

#include <vector>

#include "LsTouch.h"
#include "engine/base/RefPtr.h"

// The owner side of LsTouch: a mix-in that keeps the touchable objects it registered (retained,
// in registration order), finds which one a touch falls on and hands it to touchEventAction.
// When several overlap, the one drawn on top wins. Main thread only.
class LsTouchEvent {
public:
    // What sendTouchMessage reports, as the owner's touch phases.
    enum TouchKind { kTouchBegan = 0, kTouchTapped = 1, kTouchEnded = 2 };

    virtual ~LsTouchEvent() = default;

    void addLsTouch(LsTouch* touch, int eventId);
    void removeLsTouch(LsTouch* touch);

    // Calls touchEventAction with the object the touch falls on (null for none); true.
    bool sendTouchMessage(const engine::Touch* touch, int kind);
    // Of two objects, the one drawn on top: the higher z-order below their nearest common
    // ancestor, then the later child; `a` when they share no ancestor.
    static LsTouch* getPriorityTouch(LsTouch* a, LsTouch* b);

    virtual void touchEventAction(LsTouch* touch, int kind) = 0;

protected:
    const std::vector<engine::RefPtr<LsTouch>>& getLsTouches() const { return touches; }

private:
    std::vector<engine::RefPtr<LsTouch>> touches;
};

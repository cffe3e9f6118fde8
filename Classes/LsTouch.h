#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class LsTouchEvent;

// Makes one display sprite touchable without a listener of its own: the owner (an LsTouchEvent)
// hears the touch and asks its registered LsTouch objects which one was hit. The display sprite
// is the child with tag kDisplayTag. Main thread only.
class LsTouch : public engine::Node {
public:
    static constexpr int kDisplayTag = 100;

    // Autoreleased.
    static LsTouch* create();
    bool init() override;

    // Replaces the display sprite (the old one is removed with cleanup).
    void setDisplay(engine::Sprite* sprite);
    engine::Sprite* getDisplay() const;

    void setEventId(int id) { eventId = id; }
    int getEventId() const { return eventId; }

    // The touch falls on the display sprite's content rectangle, tested around its anchor.
    bool containsonTouchPoint(const engine::Touch* touch) const;
    // The touch falls on it, and it is running, visible and under visible parents up to `owner`.
    bool selfCheck(const engine::Touch* touch, const LsTouchEvent* owner) const;
    // Every parent up to `owner` is visible; false when one is hidden or `owner` is not reached.
    bool isParentAllVisible(const LsTouchEvent* owner) const;

private:
    int eventId = 0;
};

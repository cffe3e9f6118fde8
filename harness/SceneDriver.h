#pragma once

#include "engine/input/EventKeyboard.h"
#include "engine/math/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace harness {

// Drives the engine headless the way a player and the clock would: it puts the director into a
// known state, runs a scene, injects touches and keys at design points, and advances engine
// time frame by frame. `finish` (also run by the destructor) ends the director and drains the
// autorelease pool, so each test starts from nothing and leaks nothing.
//
// The known state: a 640 × 960 pixel frame, design resolution 320 × 480 with a fixed width
// (so the window is 320 × 480 points, 2 pixels per point), content scale 2, 1/60 s frames.
class SceneDriver {
public:
    SceneDriver();
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // Back to the known state; the constructor does this.
    void start();
    // Ends the director, removes every listener, action and schedule, drains the pool.
    void finish();

    // Runs the scene (a new empty one when null) at once and answers it.
    engine::Scene* runScene(engine::Scene* scene = nullptr);

    // Touches at design points. A tap is a press and a release at the same point, with no frame
    // in between; step frames between press and release to hold the finger down.
    void tap(const engine::Vec2& point, int touchId = 0);
    void press(const engine::Vec2& point, int touchId = 0);
    void move(const engine::Vec2& point, int touchId = 0);
    void release(const engine::Vec2& point, int touchId = 0);
    void cancel(const engine::Vec2& point, int touchId = 0);
    // A tap in the middle of a node, where a player would put the finger; nothing for null.
    void tapOn(const engine::Node* node, int touchId = 0);
    // The device's back key, pressed and released.
    void pressBack();
    void key(engine::EventKeyboard::KeyCode keyCode, bool pressed);

    // Advances whole frames of 1/60 s; seconds are rounded to the nearest frame.
    void stepFrames(unsigned count);
    void stepSeconds(double seconds);
    // Skips to the frame of the next event, at most `limit` frames (`Director::stepToNextEvent`);
    // answers the frames it ran.
    unsigned stepToNextEvent(unsigned limit);
};

}  // namespace harness

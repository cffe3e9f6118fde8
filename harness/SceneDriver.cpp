/*
 * Plays the part of the device for the engine: screen, finger, keys and clock. The object has no
 * state of its own; every call goes to the shared director or its event dispatcher, so two drivers
 * would act on the same engine. Touches and keys are dispatched at once, while time moves only
 * when a step function is called.
 */
#include "harness/SceneDriver.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace harness {

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

engine::EventDispatcher& dispatcher() {
    return director().getEventDispatcher();
}

}  // namespace

SceneDriver::SceneDriver() {
    start();
}

SceneDriver::~SceneDriver() {
    finish();
}

void SceneDriver::start() {
    // Ending whatever ran before comes first, since a reset after the settings could undo them.
    finish();
    director().setFrameSize(engine::Size(640, 960));
    director().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
    director().setContentScaleFactor(2);
    director().setAnimationInterval(1.0 / 60);
}

void SceneDriver::finish() {
    director().reset();
    // Draining after the reset also frees what ending the director left in the pool.
    engine::AutoreleasePool::getInstance().drain();
}

engine::Scene* SceneDriver::runScene(engine::Scene* scene) {
    if (!scene) {
        scene = engine::Scene::create();
    }
    director().runWithScene(scene);
    return scene;
}

void SceneDriver::tap(const engine::Vec2& point, int touchId) {
    press(point, touchId);
    release(point, touchId);
}

void SceneDriver::press(const engine::Vec2& point, int touchId) {
    dispatcher().dispatchTouchBegan(touchId, point);
}

void SceneDriver::move(const engine::Vec2& point, int touchId) {
    dispatcher().dispatchTouchMoved(touchId, point);
}

void SceneDriver::release(const engine::Vec2& point, int touchId) {
    dispatcher().dispatchTouchEnded(touchId, point);
}

void SceneDriver::cancel(const engine::Vec2& point, int touchId) {
    dispatcher().dispatchTouchCancelled(touchId, point);
}

void SceneDriver::tapOn(const engine::Node* node, int touchId) {
    if (node != nullptr) {
        const engine::Size size = node->getContentSize();
        // The middle is taken in the node's own space, (50, 20) for a 100 × 40 node, and then
        // converted, so the node's place and scale on screen count.
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)), touchId);
    }
}

void SceneDriver::pressBack() {
    key(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    key(engine::EventKeyboard::KeyCode::KEY_BACK, false);
}

void SceneDriver::key(engine::EventKeyboard::KeyCode keyCode, bool pressed) {
    dispatcher().dispatchKey(keyCode, pressed);
}

void SceneDriver::stepFrames(unsigned count) {
    director().stepFrames(count);
}

unsigned SceneDriver::stepToNextEvent(unsigned limit) {
    return director().stepToNextEvent(limit);
}

void SceneDriver::stepSeconds(double seconds) {
    const double frames = std::round(seconds / director().getAnimationInterval());
    // At 1/60 s a frame, 0.25 s makes 15 frames. Zero and negative times give none, because
    // converting a negative double to unsigned is undefined.
    stepFrames(frames > 0 ? static_cast<unsigned>(frames) : 0);
}

}  // namespace harness

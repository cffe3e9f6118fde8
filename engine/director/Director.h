#pragma once

#include <cstdint>

#include "engine/actions/ActionManager.h"
#include "engine/director/ResolutionPolicy.h"
#include "engine/input/EventDispatcher.h"
#include "engine/math/Geometry.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Renderer;
class Scene;

// Runs the frames: owns the running scene, the view (frame size in pixels, design resolution
// and its fit), engine time, and the scheduler, action manager and event dispatcher every node
// uses. One instance for the process, main thread only.
//
// A frame (`stepFrame`) runs: the functions posted to the main thread, the actions, the
// scheduled callbacks in scheduling order, a pending scene change, the drawing (when a renderer
// is attached and something changed), then the autorelease pool is drained. Input from the back
// end goes straight to the event dispatcher between frames.
class Director {
public:
    static Director& getInstance();

    // Scenes. The director retains the running scene.
    // Runs the first scene at once (its onEnter runs before this returns); with a scene
    // already running it is the same as `replaceScene`.
    void runWithScene(Scene* scene);
    // The old scene exits, is cleaned up and released at the next frame boundary (before the next
    // frame's work, or before drawing when called during a frame), so a scene may replace itself
    // from its own callbacks.
    void replaceScene(Scene* scene);
    // Exits and cleans up every scene; during a frame, at its end, otherwise at once. The back
    // end quits once a frame leaves no running scene.
    void end();
    Scene* getRunningScene() const { return runningScene; }

    // The view. Frame pixels have their origin at the top left, y downwards, as windows report
    // them; design points have theirs at the lower left, y upwards.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize; }
    ResolutionPolicy getResolutionPolicy() const { return policy; }
    // The window size W × H in design points: the design size for show-all, 320 × (frame
    // height ÷ scale) for a fixed width of 320. Before a design resolution is set, the frame.
    const Size& getWinSize() const { return winSize; }
    Size getWinSizeInPixels() const { return winSize * contentScaleFactor; }
    Size getVisibleSize() const { return winSize; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Frame pixels per design point.
    float getDesignScale() const { return designScale; }
    // Where the design area lands in the frame, in frame pixels (bars outside it).
    const Rect& getViewport() const { return viewport; }
    AffineTransform getDesignToFrameTransform() const;
    Vec2 convertFramePixelsToDesign(const Vec2& framePixel) const;
    // Texture pixels per design point of the pictures in use (2 for the game's assets).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScaleFactor; }

    // Time. The back end calls `stepFrame` once per interval while animating; headless code
    // steps whole frames of the interval as fast as it likes.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval; }
    void stopAnimation() { animating = false; }
    void startAnimation() { animating = true; }
    bool isAnimating() const { return animating; }
    void stepFrame(double dt);
    // Runs n frames of the animation interval; none while the animation is stopped. Answers how
    // many ran.
    unsigned stepFrames(unsigned count);
    // Fast-forward: runs, as one frame of their whole time, the frames up to and including the
    // next one on which an action has an event (`Action::secondsToNextEvent`), a timer fires, a
    // scene changes or a posted function runs, at most `limit`; answers how many it ran (0
    // while the animation is stopped). Every action and timer ends up as it would frame by
    // frame; only callbacks of every frame (particles) see one long frame. No drawing.
    unsigned stepToNextEvent(unsigned limit);
    // Engine seconds and frames since the director started (or was reset).
    double getTotalTime() const { return totalTime; }
    std::uint64_t getTotalFrames() const { return totalFrames; }

    // Drawing. The renderer is not owned; frames draw into it only when the picture changed.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer; }
    bool isRedrawNeeded() const;
    // Seconds until a frame could change anything: 0 while something moves, changes or waits to
    // run (actions, callbacks of every frame, posted functions, a scene change, a redraw), else
    // the time to the next timer or self-flush of the store, infinity with none. A back end may
    // sleep that long (or until input) and then step one frame of the time slept.
    double secondsUntilNextWork() const;
    // Draws the running scene into any renderer now (screenshots, the back end's own loop).
    void drawScene(Renderer& target);

    Scheduler& getScheduler() { return scheduler; }
    ActionManager& getActionManager() { return actionManager; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher; }

    // Back to the state of a fresh process: no scene, listeners, actions, schedules or posted
    // functions; a 0 × 0 frame, no design resolution, content scale 1, 1/60 s, animating,
    // time 0, no renderer. Tests call it between cases; not from inside a frame.
    void reset();

private:
    Director() = default;

    void updateView();
    void applyPendingSceneChange();
    void performEnd();
    // A scene that stops running exits, stops its actions and schedules, and is let go.
    void retireScene(Scene* scene);

    Scene* runningScene = nullptr;
    Scene* nextScene = nullptr;
    bool endPending = false;
    bool inFrame = false;

    Size frameSize;
    Size designSize;
    bool designSizeSet = false;
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    Size winSize;
    float designScale = 1;
    Rect viewport;
    float contentScaleFactor = 1;

    double animationInterval = 1.0 / 60;
    bool animating = true;
    double totalTime = 0;
    std::uint64_t totalFrames = 0;

    Renderer* renderer = nullptr;

    Scheduler scheduler;
    ActionManager actionManager;
    EventDispatcher eventDispatcher;
};

}  // namespace engine

/*
 * Advances the engine frame by frame and holds the scene, view and clock the frames work on. A
 * replacement scene is parked in nextScene and an end asked for during a frame in endPending;
 * stepFrame applies both before its work and again before drawing. Scene and view changes mark a
 * flag shared through Node, which decides whether a frame draws and which drawScene clears. The
 * fast-forward reuses stepFrame with a longer time step.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineThread.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes that die during static destruction still reach their director.
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene");
        return;
    }
    if (runningScene || nextScene) {
        replaceScene(scene);
        return;
    }
    endPending = false;
    // The director takes its reference and sets runningScene before onEnter, so the callback
    // already finds the scene as the running one.
    scene->retain();
    runningScene = scene;
    Node::markSceneChanged();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (!runningScene && !nextScene) {
        runWithScene(scene);
        return;
    }
    // Retaining before the release below keeps the scene alive when the same one is asked for
    // twice.
    scene->retain();
    if (nextScene) {
        nextScene->release();
    }
    nextScene = scene;
    // The latest request wins: a replacement asked for after end() in the same frame cancels the
    // end.
    endPending = false;
}

void Director::end() {
    if (inFrame) {
        endPending = true;
    } else {
        performEnd();
    }
}

void Director::performEnd() {
    endPending = false;
    if (nextScene) {
        // A scene still waiting is only released; it gets no onExit or cleanup here.
        std::exchange(nextScene, nullptr)->release();
    }
    if (Scene* leaving = std::exchange(runningScene, nullptr)) {
        retireScene(leaving);
    }
    Node::markSceneChanged();
}

// The release comes last because it may destroy the scene.
void Director::retireScene(Scene* scene) {
    scene->onExit();
    scene->cleanup();
    scene->release();
}

void Director::applyPendingSceneChange() {
    if (endPending) {
        performEnd();
        return;
    }
    if (!nextScene) {
        return;
    }
    Scene* entering = std::exchange(nextScene, nullptr);
    // The reference taken in replaceScene passes to runningScene, so nothing is retained here. The
    // old scene is retired completely before the new one enters, though getRunningScene already
    // answers the new one during onExit.
    if (Scene* leaving = std::exchange(runningScene, entering)) {
        retireScene(leaving);
    }
    Node::markSceneChanged();
    entering->onEnter();
    entering->onEnterTransitionDidFinish();
}

void Director::setFrameSize(const Size& pixels) {
    frameSize = pixels;
    updateView();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy fit) {
    if (width <= 0 || height <= 0) {
        logError("Director::setDesignResolutionSize: invalid size %g x %g", width, height);
        return;
    }
    designSize = Size(width, height);
    designSizeSet = true;
    policy = fit;
    updateView();
}

void Director::updateView() {
    // Until a design size is set, it follows the frame at one point per pixel.
    if (!designSizeSet) {
        designSize = frameSize;
        policy = ResolutionPolicy::ShowAll;
    }
    const float fw = frameSize.width;
    const float fh = frameSize.height;
    // An empty frame or design would lead to a division by zero or a scale of 0 that cannot be
    // inverted, so the scale falls back to 1.
    if (fw <= 0 || fh <= 0 || designSize.width <= 0 || designSize.height <= 0) {
        designScale = 1;
        winSize = designSize;
        viewport = Rect(0, 0, fw, fh);
    } else if (policy == ResolutionPolicy::FixedWidth) {
        // A 640 x 1136 frame with a design width of 320 gives scale 2 and a window of 320 x 568.
        designScale = fw / designSize.width;
        winSize = Size(designSize.width, fh / designScale);
        viewport = Rect(0, 0, fw, fh);
    } else {
        // The smaller ratio makes both sides fit. A 320 x 480 design in a 1280 x 720 frame gets
        // min(4, 1.5) = 1.5, so it covers 480 x 720 pixels with bars 400 wide at the left and
        // right.
        designScale = std::min(fw / designSize.width, fh / designSize.height);
        winSize = designSize;
        const float width = designSize.width * designScale;
        const float height = designSize.height * designScale;
        viewport = Rect((fw - width) / 2, (fh - height) / 2, width, height);
    }
    Node::markSceneChanged();
}

AffineTransform Director::getDesignToFrameTransform() const {
    AffineTransform transform;
    transform.a = designScale;
    // The negative scale flips y, and ty puts design y 0 on the viewport's bottom edge. With scale
    // 1.5 and a viewport 720 high at the top of the frame, y 480 maps to 720 - 720 = 0.
    transform.d = -designScale;
    transform.tx = viewport.getMinX();
    transform.ty = viewport.getMaxY();
    return transform;
}

Vec2 Director::convertFramePixelsToDesign(const Vec2& framePixel) const {
    return getDesignToFrameTransform().inverse().apply(framePixel);
}

void Director::setContentScaleFactor(float factor) {
    if (factor <= 0) {
        logError("Director::setContentScaleFactor: invalid factor %g", factor);
        return;
    }
    contentScaleFactor = factor;
    Node::markSceneChanged();
}

void Director::setAnimationInterval(double seconds) {
    // stepToNextEvent divides by the interval, so it must stay above zero.
    if (seconds <= 0) {
        logError("Director::setAnimationInterval: invalid interval %g", seconds);
        return;
    }
    animationInterval = seconds;
}

void Director::stepFrame(double dt) {
    checkEngineThread("Director::stepFrame");
    inFrame = true;
    applyPendingSceneChange();
    // The clock moves before any callback runs, so callbacks see the time at the end of their
    // frame.
    totalTime += dt;
    ++totalFrames;
    MainThreadQueue::getInstance().runPending();
    // Double precision all the way down, so long runs of sixtieths do not drift.
    actionManager.update(dt);
    scheduler.update(dt);
    UserDefault::getInstance().update(totalTime);
    // Changes asked for by this frame's callbacks take effect now, so the scene they replaced is
    // not drawn again.
    applyPendingSceneChange();
    if (renderer && isRedrawNeeded()) {
        drawScene(*renderer);
    }
    inFrame = false;
    // Draining last keeps objects autoreleased during the frame alive until the drawing is done.
    AutoreleasePool::getInstance().drain();
}

unsigned Director::stepFrames(unsigned count) {
    unsigned ran = 0;
    // The flag is read again before each frame, so a callback that stops the animation ends the
    // run early.
    for (; ran < count && animating; ++ran) {
        stepFrame(animationInterval);
    }
    return ran;
}

unsigned Director::stepToNextEvent(unsigned limit) {
    if (!animating || limit == 0) {
        return 0;
    }
    double next =
        std::min(actionManager.secondsToNextEvent(), scheduler.secondsUntilNextTimedCall());
    if (nextScene || endPending || !MainThreadQueue::getInstance().empty()) {
        next = 0;
    }
    // An event at time t happens on the first frame whose summed time reaches t within the
    // actions' tolerance; the small margin only ever stops a frame early.
    const double frames =
        std::ceil((next - ActionInterval::kTimeEpsilon) / animationInterval - 1e-6);
    // The comparison comes before the cast so that a huge or infinite count never reaches the
    // conversion. Work that is already due gives 0 or less and still runs one frame.
    const unsigned count = frames >= limit ? limit : static_cast<unsigned>(std::max(1.0, frames));
    Renderer* drawing = renderer;
    // Without a renderer stepFrame skips the drawing and leaves the changed flag set, so a later
    // frame shows the result.
    renderer = nullptr;
    // Callbacks of the frame see the number of the frame their event falls on.
    totalFrames += count - 1;
    stepFrame(animationInterval * count);
    renderer = drawing;
    return count;
}

void Director::setRenderer(Renderer* target) {
    renderer = target;
    Node::markSceneChanged();
}

double Director::secondsUntilNextWork() const {
    if (nextScene || endPending || isRedrawNeeded() || !MainThreadQueue::getInstance().empty() ||
        actionManager.hasRunningActions()) {
        return 0;
    }
    double wait = scheduler.secondsUntilNextCall();
    if (std::optional<double> flush = UserDefault::getInstance().secondsUntilSelfFlush(totalTime)) {
        wait = std::min(wait, *flush);
    }
    return wait;
}

bool Director::isRedrawNeeded() const {
    return Node::isSceneChanged();
}

void Director::drawScene(Renderer& target) {
    target.beginFrame(FrameView{frameSize, viewport, designScale});
    // With no scene the frame is still begun and ended and the flag cleared; otherwise
    // secondsUntilNextWork would go on answering 0.
    if (runningScene) {
        runningScene->visit(target, AffineTransform::identity(), 255);
    }
    target.endFrame();
    Node::clearSceneChanged();
}

void Director::reset() {
    // The scenes leave first, while the dispatcher, actions and scheduler still hold their
    // entries; whatever onExit and cleanup add there is removed by the next lines.
    performEnd();
    eventDispatcher.removeAllEventListeners();
    actionManager.removeAllActions();
    scheduler.unscheduleAll();
    MainThreadQueue::getInstance().clear();
    AutoreleasePool::getInstance().drain();
    frameSize = Size();
    designSize = Size();
    designSizeSet = false;
    updateView();
    contentScaleFactor = 1;
    animationInterval = 1.0 / 60;
    animating = true;
    totalTime = 0;
    totalFrames = 0;
    renderer = nullptr;
    inFrame = false;
    Node::markSceneChanged();
}

}  // namespace engine

/*
 * Drives a run frame by frame and makes it repeatable. Live events and events read from a
 * recording both end in deliverInputEvent, and while a recording is being made both are appended
 * to it on the way. The frame counter ties this together: input stamps live events with it, step
 * compares replayed events against it and then advances it, and finish cuts the recording at it.
 */
#include "engine/session/RunSession.h"

#include <memory>
#include <random>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"

namespace engine {

RunSession::~RunSession() {
    if (hooksInstalled) {
        platform::resetHooks();
    }
}

void RunSession::fixSeed(std::uint32_t value) {
    seed = value;
    seedFixed = true;
    // Separate streams for the strong and the standard source, so a call to one never shifts
    // the other.
    auto strong = std::make_shared<std::mt19937>(value ^ 0x9e3779b9u);
    auto standard = std::make_shared<std::mt19937>(value);
    platform::Hooks hooks;
    hooks.strongRandom = [strong] { return static_cast<std::uint32_t>((*strong)()); };
    hooks.seedRandom = [standard](unsigned s) { standard->seed(s); };
    hooks.standardRandom = [standard] {
        return static_cast<int>((*standard)() &
                                static_cast<std::uint32_t>(platform::kStandardRandomMax));
    };
    platform::setHooks(hooks);
    hooksInstalled = true;
}

void RunSession::fixClock(double start) {
    platform::Hooks hooks;
    hooks.wallClock = [start] { return start + Director::getInstance().getTotalTime(); };
    platform::setHooks(hooks);
    hooksInstalled = true;
}

void RunSession::startRecording(const std::string& path) {
    recording = true;
    recordingPath = path;
    if (!seedFixed) {
        fixSeed(platform::strongRandom());
    }
    // Subtracting the engine time already elapsed keeps the clock continuous: at wall time 1000
    // with 20 seconds run, start is 980 and the hook answers 980 + 20 = 1000.
    double start = platform::wallClock() - Director::getInstance().getTotalTime();
    recorded.setClock(start);
    recorded.setSeed(seed);
    fixClock(start);
}

bool RunSession::startReplay(const std::string& path) {
    if (!replay.load(path)) {
        return false;
    }
    replaying = true;
    nextReplayed = 0;
    fixSeed(replay.getSeed());
    fixClock(replay.getClock());
    return true;
}

void RunSession::input(InputEvent event) {
    event.frame = frame;
    if (recording) {
        recorded.add(event);
    }
    deliverInputEvent(event);
}

void RunSession::step() {
    const auto& events = replay.getEvents();
    // An event stamped 12 is delivered while the counter is still 12, before that frame runs,
    // which is the order live input had.
    while (replaying && nextReplayed < events.size() && events[nextReplayed].frame <= frame) {
        InputEvent event = events[nextReplayed++];
        if (recording) {
            recorded.add(event);
        }
        deliverInputEvent(event);
    }
    // While the app is in the background the director rests, but frames still count, so a
    // replay reaches the moment the app comes back.
    Director& director = Director::getInstance();
    if (director.isAnimating()) {
        director.stepFrame(director.getAnimationInterval());
    }
    ++frame;
}

void RunSession::stepIdle(double seconds) {
    Director& director = Director::getInstance();
    if (director.isAnimating() && seconds > 0) {
        director.stepFrame(seconds);
    }
    ++frame;
}

bool RunSession::finish() {
    if (!recording) {
        return true;
    }
    // Cleared first, so a second call returns true without writing again, even after a failed
    // save. After 240 steps the counter is 240, so events of frames 0 to 239 stay.
    recording = false;
    recorded.endAt(frame);
    return recorded.save(recordingPath);
}

}  // namespace engine

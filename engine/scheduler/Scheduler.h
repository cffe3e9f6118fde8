#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

inline constexpr unsigned kRepeatForever = 0xffffffffu;

// Timed callbacks of the main thread, owned by the director and run once per frame after the
// actions, in the order they were first scheduled. Targets are not owned: a target unschedules
// everything before it dies (nodes do so in their destructor), and is retained while one of
// its callbacks runs. Scheduling and unscheduling from inside a callback is safe; a callback
// scheduled during a frame first runs on the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Every `interval` seconds (0: every frame) after `delay`; `repeat` counts the calls after
    // the first. The callback gets the time since its previous call (or since scheduling).
    // Scheduling an existing key of the target replaces it, as if it were new.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    // A paused target keeps its callbacks and their elapsed time but is not called.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(double dt);
    // Seconds until the next callback is due: 0 with a callback of every frame, infinity with
    // none (paused targets' callbacks wait for their resumption).
    double secondsUntilNextCall() const;
    // The same, leaving out the callbacks of every frame that repeat for ever.
    double secondsUntilNextTimedCall() const;

private:
    struct Entry {
        Callback callback;
        Ref* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned calls = 0;
        bool removed = false;
    };

    Entry* find(const std::string& key, const Ref* target) const;
    double secondsUntil(bool everyFrame) const;
    void removeEntry(Entry& entry);
    void sweepIfIdle();
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_set<const Ref*> pausedTargets;
    bool updating = false;
    bool needsSweep = false;
};

}  // namespace engine

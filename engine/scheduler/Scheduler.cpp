#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

namespace {

// Far below one frame, far above the rounding of summed frame times: a timer due at 1 s fires on
// frame 60 however the sixtieths add up.
constexpr double kTimeEpsilon = 1e-4;

}  // namespace

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (Entry* existing = find(key, target)) {
        removeEntry(*existing);
        sweepIfIdle();
    }
    auto entry = std::make_unique<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->repeat = repeat;
    entries.push_back(std::move(entry));
    if (paused) {
        pausedTargets.insert(target);
    }
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Entry* entry = find(key, target)) {
        removeEntry(*entry);
        sweepIfIdle();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto& entry : entries) {
        if (entry->target == target && !entry->removed) {
            removeEntry(*entry);
        }
    }
    pausedTargets.erase(target);
    sweepIfIdle();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : entries) {
        if (!entry->removed) {
            removeEntry(*entry);
        }
    }
    pausedTargets.clear();
    sweepIfIdle();
}

void Scheduler::pauseTarget(const Ref* target) {
    pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) {
    pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets.count(target) != 0;
}

void Scheduler::update(double dt) {
    updating = true;
    // Entries added by the callbacks wait for the next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries[i];
        if (entry.removed || isTargetPaused(entry.target)) {
            continue;
        }
        entry.elapsed += dt;
        double due = (entry.calls == 0 && entry.delay > 0) ? entry.delay : entry.interval;
        if (entry.elapsed + kTimeEpsilon < due) {
            continue;
        }
        auto passed = static_cast<float>(entry.elapsed);
        entry.elapsed -= due;
        // No catching up after a long frame: one call, and the period starts again.
        if (entry.interval <= 0 || entry.elapsed < kTimeEpsilon ||
            entry.elapsed >= entry.interval) {
            entry.elapsed = 0;
        }
        bool last = entry.repeat != kRepeatForever && entry.calls >= entry.repeat;
        ++entry.calls;
        if (last) {
            // Marked before the call so the callback may schedule the same key again.
            removeEntry(entry);
        }
        RefPtr<Ref> keepAlive(entry.target);
        entry.callback(passed);
    }
    updating = false;
    sweepIfIdle();
}

double Scheduler::secondsUntilNextCall() const {
    return secondsUntil(true);
}

double Scheduler::secondsUntilNextTimedCall() const {
    return secondsUntil(false);
}

double Scheduler::secondsUntil(bool everyFrame) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries) {
        if (entry->removed || isTargetPaused(entry->target)) {
            continue;
        }
        double due = (entry->calls == 0 && entry->delay > 0) ? entry->delay : entry->interval;
        // A callback of a few frames (a call on the next frame) is an event all the same.
        if (due > 0 || everyFrame || entry->repeat != kRepeatForever) {
            next = std::min(next, std::max(0.0, due - entry->elapsed));
        }
    }
    return next;
}

Scheduler::Entry* Scheduler::find(const std::string& key, const Ref* target) const {
    for (const auto& entry : entries) {
        if (!entry->removed && entry->target == target && entry->key == key) {
            return entry.get();
        }
    }
    return nullptr;
}

void Scheduler::removeEntry(Entry& entry) {
    entry.removed = true;
    needsSweep = true;
}

void Scheduler::sweepIfIdle() {
    // While updating, entries stay in place so the running callback and the loop index survive.
    if (!updating && needsSweep) {
        sweep();
    }
}

void Scheduler::sweep() {
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [](const std::unique_ptr<Entry>& entry) { return entry->removed; }),
        entries.end());
    needsSweep = false;
}

}  // namespace engine

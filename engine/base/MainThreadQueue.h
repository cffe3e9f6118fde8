#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Functions handed to the main thread by other threads (HTTP replies, calls from Java).
// `post` may be called from any thread; the director runs `runPending` once per frame on the
// main thread, before the frame's actions, in the order the functions were posted.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> function);
    // Called (on the posting thread) after every post, so a main loop sleeping until input or
    // its next timer wakes for the posted function; null for none. Set it while nothing posts.
    void setWakeUp(std::function<void()> wakeUp);
    // Runs what was posted before this call; functions posted while running wait for the next call.
    void runPending();
    bool empty() const;
    // Drops what was posted and has not run; the director's reset between tests uses it.
    void clear();

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::function<void()> wakeUp;
};

}  // namespace engine

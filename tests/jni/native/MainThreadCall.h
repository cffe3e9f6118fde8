#pragma once

#include <chrono>
#include <functional>

// Runs work on the engine's thread for a caller on another thread that needs the answer: the
// harness sets up and reads game state there. The work is posted to the main-thread queue and
// the caller waits for it, at most `timeout`; on the engine thread itself it runs at once.
// Callable from any thread.
class MainThreadCall {
public:
    // False when the engine thread did not run the work in time (it then still runs later, but
    // its answer is dropped). `work` must not capture anything that dies with the caller.
    static bool run(std::function<void()> work, std::chrono::milliseconds timeout);
};

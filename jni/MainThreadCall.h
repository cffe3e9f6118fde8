#pragma once

#include <chrono>
#include <functional>

// Runs work on the engine's main thread for a caller on another thread that needs the answer.
// The work is posted to the main-thread queue and the caller waits for it, at most `timeout`;
// on the main thread itself the work runs at once. The main thread is recognised as the thread
// that runs the queue, which `noteMainThread` records (every posted call does it too).
// Callable from any thread.
class MainThreadCall {
public:
    // False when the main thread did not run the work in time (it then still runs later, but
    // its answer is dropped). `work` must not capture anything that dies with the caller.
    static bool run(std::function<void()> work, std::chrono::milliseconds timeout);
    static void noteMainThread();
    static bool isMainThread();
};

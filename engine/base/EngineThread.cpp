/*
 * Keeps the id of the thread that owns the engine in one atomic, where a default id means no owner
 * yet. Even a mere question through isEngineThread() claims a free engine for the caller.
 */
#include "engine/base/EngineThread.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<std::thread::id>& owner() {
    static std::atomic<std::thread::id> thread{};
    return thread;
}

// The first thread that asks becomes the owner.
std::thread::id ownerClaiming(std::thread::id caller) {
    std::thread::id current = owner().load();
    // If two threads race for the claim, the exchange fails for the loser and writes the winner's
    // id into `current`, so both get the same answer.
    if (current == std::thread::id() && owner().compare_exchange_strong(current, caller)) {
        return caller;
    }
    return current;
}

}  // namespace

void takeEngineThread() {
    owner().store(std::this_thread::get_id());
}

bool isEngineThread() {
    const std::thread::id caller = std::this_thread::get_id();
    return ownerClaiming(caller) == caller;
}

#ifndef NDEBUG
void checkEngineThread(const char* call) {
    if (!isEngineThread()) {
        logError(
            "engine: %s called on a thread that is not the engine's; engine objects belong "
            "to the thread that runs the frames (post the work through MainThreadQueue)",
            call);
        std::abort();
    }
}
#endif

}  // namespace engine

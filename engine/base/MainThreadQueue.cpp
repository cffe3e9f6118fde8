/*
 * Collects functions under a mutex and runs them in batches on the thread that calls runPending().
 * Neither the wake-up nor a posted function runs with the lock held, so both may use the queue
 * themselves.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.push_back(std::move(function));
        // Copied under the lock so that it can be called after unlocking.
        wake = wakeUp;
    }
    if (wake) {
        wake();
    }
}

void MainThreadQueue::setWakeUp(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mutex);
    wakeUp = std::move(function);
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Taking the whole list leaves an empty one for new posts, so a function that posts itself
        // again can't keep this call going forever.
        running.swap(pending);
    }
    for (auto& function : running) {
        function();
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pending.empty();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    pending.clear();
}

}  // namespace engine

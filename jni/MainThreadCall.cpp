/*
 * Posts a closure to the main-thread queue and blocks the caller on a future until it has run or
 * the timeout passes. The recorded thread id decides between that and running in place.
 */
#include "MainThreadCall.h"

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "engine/base/MainThreadQueue.h"

namespace {

// Until a thread is noted this is the default id, which matches no running thread, so isMainThread
// answers false.
std::atomic<std::thread::id> mainThread{};

}  // namespace

void MainThreadCall::noteMainThread() {
    mainThread.store(std::this_thread::get_id());
}

bool MainThreadCall::isMainThread() {
    return mainThread.load() == std::this_thread::get_id();
}

bool MainThreadCall::run(std::function<void()> work, std::chrono::milliseconds timeout) {
    // Waiting here on the main thread would block the very thread that has to run the posted work.
    if (isMainThread()) {
        work();
        return true;
    }
    // Shared, so a late run after the caller gave up still has a promise to keep.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    engine::MainThreadQueue::getInstance().post([work = std::move(work), done] {
        noteMainThread();
        work();
        done->set_value();
    });
    return finished.wait_for(timeout) == std::future_status::ready;
}

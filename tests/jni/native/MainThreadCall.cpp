#include "MainThreadCall.h"

#include <future>
#include <memory>

#include "engine/base/EngineThread.h"
#include "engine/base/MainThreadQueue.h"

bool MainThreadCall::run(std::function<void()> work, std::chrono::milliseconds timeout) {
    if (engine::isEngineThread()) {
        work();
        return true;
    }
    // Shared, so a late run after the caller gave up still has a promise to keep.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    engine::MainThreadQueue::getInstance().post([work = std::move(work), done] {
        work();
        done->set_value();
    });
    return finished.wait_for(timeout) == std::future_status::ready;
}

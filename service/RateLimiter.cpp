#include "service/RateLimiter.h"

#include <functional>

namespace reward {

namespace {

constexpr auto kWindow = std::chrono::minutes(1);

}  // namespace

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (perMinute <= 0) {
        return true;
    }
    Shard& shard = shards[std::hash<std::string>{}(address) % shards.size()];
    std::lock_guard<std::mutex> lock(shard.mutex);
    // Addresses quiet for a whole window are forgotten, so the table holds about one minute
    // of clients.
    if (now - shard.lastSweep >= kWindow) {
        for (auto it = shard.windows.begin(); it != shard.windows.end();) {
            it = now - it->second.start >= kWindow ? shard.windows.erase(it) : std::next(it);
        }
        shard.lastSweep = now;
    }
    Window& window = shard.windows[address];
    if (window.count == 0 || now - window.start >= kWindow) {
        window.start = now;
        window.count = 0;
    }
    if (window.count >= perMinute) {
        return false;
    }
    ++window.count;
    return true;
}

}  // namespace reward

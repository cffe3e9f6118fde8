#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace reward {

// Requests per minute per client address, counted in a fixed one-minute window that starts
// with an address's first request. Each service process counts on its own. Callable from any
// thread; addresses are spread over shards so the request threads rarely wait for each other.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // 0 lets every request through.
    explicit RateLimiter(std::int64_t perMinute) : perMinute(perMinute) {}

    // Whether one more request from `address` at `now` is within the limit; counts it if so.
    bool allow(const std::string& address, Clock::time_point now);

private:
    struct Window {
        Clock::time_point start;
        std::int64_t count = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Window> windows;
        Clock::time_point lastSweep;
    };

    std::int64_t perMinute;
    std::array<Shard, 16> shards;
};

}  // namespace reward

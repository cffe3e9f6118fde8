#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/scene/Node.h"

// The timings of the scene benchmarks, which run on manual time: each frame is timed by hand,
// handed to Google Benchmark and kept, so `report` can add the median beside the mean.
class FrameTimes {
public:
    // Times one frame. The scene is marked changed first, so every frame draws as one that moves.
    template <typename Frame>
    void time(benchmark::State& state, Frame&& frame) {
        engine::Node::markSceneChanged();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        add(elapsed);
    }

    void add(double seconds) { times.push_back(seconds); }

    // The counter `median_ms`.
    void report(benchmark::State& state) {
        if (times.empty()) {
            return;
        }
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1000;
    }

private:
    std::vector<double> times;
};

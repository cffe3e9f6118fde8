// The balancing bot: one play of a median level (level 100, whose moves and targets sit in the
// middle of the content) by each player, skipping from event to event as the bot does, and the
// greedy play stepped frame by frame for comparison. The whole report (200 levels × 100 plays
// of each player) is a timed tool run: scripts/level-report.sh prints its time.

#include <benchmark/benchmark.h>

#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "tools/levelbot/BotRandom.h"
#include "tools/levelbot/LevelBot.h"

namespace {

constexpr int kMedianLevel = 100;

void playMedianLevel(benchmark::State& state, levelbot::PlayerKind player, bool frameByFrame) {
    harness::SceneDriver driver;
    harness::HeadlessGame game(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 1});
    if (!game.isReady() || !game.launch()) {
        state.SkipWithError("the game did not start");
        return;
    }
    levelbot::BotRandom random;
    levelbot::LevelBot bot(driver, random);
    levelbot::PlayRequest request;
    request.level = kMedianLevel;
    request.player = player;
    request.frameByFrame = frameByFrame;
    long taps = 0;
    long steps = 0;
    for (auto _ : state) {
        const levelbot::PlayResult result = bot.play(request);
        taps += result.movesUsed;
        steps += result.steps;
        ++request.play;
    }
    state.counters["taps"] =
        benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

void BM_MedianLevelGreedyPlay(benchmark::State& state) {
    playMedianLevel(state, levelbot::PlayerKind::Greedy, false);
}
BENCHMARK(BM_MedianLevelGreedyPlay)->Unit(benchmark::kMillisecond);

void BM_MedianLevelSearchPlay(benchmark::State& state) {
    playMedianLevel(state, levelbot::PlayerKind::Search, false);
}
BENCHMARK(BM_MedianLevelSearchPlay)->Unit(benchmark::kMillisecond);

void BM_MedianLevelGreedyPlayEveryFrame(benchmark::State& state) {
    playMedianLevel(state, levelbot::PlayerKind::Greedy, true);
}
BENCHMARK(BM_MedianLevelGreedyPlayEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

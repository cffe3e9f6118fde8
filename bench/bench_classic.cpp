// The classic scene in play at 640 × 960 pixels: a whole frame (update and drawing by the
// software renderer), the update alone and the drawing alone, with the goal of a median frame
// under 4 ms; and a headless run of whole stages played by the classic bot (always the largest
// group), with its points per stage.
//
// The frame benchmarks report `median_ms` besides Google Benchmark's mean. Each frame is drawn,
// changed or not, so the figure is the cost of a frame that moves.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ClassicBot.h"
#include "FrameTimes.h"
#include "GameScene.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "harness/ClassicRun.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"

namespace {

// A full board of random colours, as a fresh stage fills it.
std::string randomBoard(std::mt19937& random) {
    std::string board;
    for (int i = 0; i < kNumTotalGems; ++i) {
        board += std::to_string(random() % kNumGemColors) + ",";
    }
    return board;
}

// The game launched headless with fixed random numbers and clock, and the finger that plays it.
struct LaunchedGame {
    harness::SceneDriver driver;
    harness::HeadlessGame game{harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 11}};
    bool launched = game.launch();
};

// A stage in play on a full board, resumed from the store.
void startFullBoard(harness::SceneDriver& driver, std::mt19937& random) {
    harness::storeClassicRun(randomBoard(random), 0, 3);
    harness::startClassic(driver, true);
}

// One frame of play: the bot taps the largest group whenever the board is still, so gems fall,
// pop-ups fly and sparks burst most of the time. A stage that ends is replaced (untimed).
void runFrames(benchmark::State& state, bool update, bool draw) {
    LaunchedGame run;
    if (!run.launched) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::mt19937 random(5);
    startFullBoard(run.driver, random);
    run.game.drawEveryFrame(update && draw);
    ClassicBot bot(run.driver);
    engine::Director& director = engine::Director::getInstance();
    FrameTimes times;
    for (auto _ : state) {
        if (!GameScene::isStageInPlay()) {
            startFullBoard(run.driver, random);
        }
        times.time(state, [&] {
            if (update) {
                bot.playFrame();
            } else {
                director.drawScene(run.game.getRenderer());
            }
        });
    }
    times.report(state);
}

void BM_ClassicFrameUpdateAndDraw(benchmark::State& state) {
    runFrames(state, true, true);
}
BENCHMARK(BM_ClassicFrameUpdateAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClassicFrameUpdateOnly(benchmark::State& state) {
    runFrames(state, true, false);
}
BENCHMARK(BM_ClassicFrameUpdateOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ClassicFrameDrawOnly(benchmark::State& state) {
    runFrames(state, false, true);
}
BENCHMARK(BM_ClassicFrameDrawOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whole stages played headless by the bot, from a fresh run: each iteration is one stage, from
// its set-up (filling included) to its verdict.
void BM_ClassicBotStage(benchmark::State& state) {
    LaunchedGame run;
    if (!run.launched) {
        state.SkipWithError("the game did not start");
        return;
    }
    harness::startClassic(run.driver, true);
    ClassicBot bot(run.driver);
    bot.play(1);  // the first stage also loads every picture
    long points = 0;
    long stages = 0;
    long cleared = 0;
    FrameTimes times;
    for (auto _ : state) {
        const std::vector<ClassicBot::StageResult> results = bot.play(1);
        for (const ClassicBot::StageResult& result : results) {
            points += result.points;
            cleared += result.cleared ? 1 : 0;
            times.add(result.seconds);
            ++stages;
        }
    }
    state.counters["points_per_stage"] = stages > 0 ? static_cast<double>(points) / stages : 0;
    state.counters["cleared_share"] = stages > 0 ? static_cast<double>(cleared) / stages : 0;
    times.report(state);
}
BENCHMARK(BM_ClassicBotStage)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

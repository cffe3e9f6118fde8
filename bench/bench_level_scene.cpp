// The level scene in play at 640 × 960 pixels: a whole frame (update and drawing by the
// software renderer), the update alone and the drawing alone, with the goal of a median frame
// under 4 ms. A simple player taps the largest group whenever the board is still, so pieces
// fall, refill, pop-ups fade and sparks burst most of the time.
//
// A second player sets off blasts instead: whenever the board is still, a colour blast at the
// centre and four bomb bursts near the corners, so strokes, bursts and a spark per removed
// piece fill the frames, with the refill behind them; its goal is a median under 6 ms.
//
// The end-of-level bonus is timed too (goal: a median under 6 ms), from its banner's end until
// the level is decided: power pieces going off, pieces turning into bombs and their blasts, the
// refills; the simple player plays the level into it again, untimed, whenever it is over.
//
// The frame benchmarks report `median_ms` besides Google Benchmark's mean. Each frame is drawn,
// changed or not, so the figure is the cost of a frame that moves.

#include <benchmark/benchmark.h>

#include <utility>

#include "FrameTimes.h"
#include "LevelBenchGame.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

namespace {

constexpr int kLevel = 1;

bool startPlaying(harness::SceneDriver& driver) {
    return harness::startLevel(driver, kLevel) && harness::waitForLevelPlay(driver);
}

void blastFrame(harness::SceneDriver& driver) {
    passmode::GameScene* level = harness::runningLevel();
    if (level != nullptr && level->getBoard().isStill()) {
        bool fired = level->popCS(4, 4);
        for (const auto& [x, y] : {std::pair{1, 1}, {7, 7}, {1, 7}, {7, 1}}) {
            fired = level->popBZ(x, y) || fired;
        }
        if (fired) {
            level->clearResult(1);
        }
    }
    driver.stepFrames(1);
}

void runFrames(benchmark::State& state, bool update, bool draw,
               void (*frame)(harness::SceneDriver&) = playSimpleFrame) {
    LevelBenchGame run;
    if (!run.launched || !startPlaying(run.driver)) {
        state.SkipWithError("the level did not start");
        return;
    }
    run.game.drawEveryFrame(update && draw);
    engine::Director& director = engine::Director::getInstance();
    FrameTimes times;
    for (auto _ : state) {
        passmode::GameScene* level = harness::runningLevel();
        if (level == nullptr || level->isFinished()) {
            run.game.drawEveryFrame(false);
            startPlaying(run.driver);
            run.game.drawEveryFrame(update && draw);
        }
        times.time(state, [&] {
            if (update) {
                frame(run.driver);
            } else {
                director.drawScene(run.game.getRenderer());
            }
        });
        if (!update) {
            frame(run.driver);
        }
    }
    times.report(state);
}

void BM_LevelFrameUpdateAndDraw(benchmark::State& state) {
    runFrames(state, true, true);
}
BENCHMARK(BM_LevelFrameUpdateAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LevelFrameUpdateOnly(benchmark::State& state) {
    runFrames(state, true, false);
}
BENCHMARK(BM_LevelFrameUpdateOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LevelFrameDrawOnly(benchmark::State& state) {
    runFrames(state, false, true);
}
BENCHMARK(BM_LevelFrameDrawOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// Plays the level into its bonus, untimed; false when no try reaches it.
bool playIntoTheBonus(LevelBenchGame& run) {
    run.game.drawEveryFrame(false);
    const bool reached = harness::playIntoTheBonus(run.driver, kLevel);
    run.game.drawEveryFrame(true);
    return reached;
}

void BM_LevelFrameDuringTheBonus(benchmark::State& state) {
    LevelBenchGame run;
    if (!run.launched || !playIntoTheBonus(run)) {
        state.SkipWithError("the level reached no bonus");
        return;
    }
    FrameTimes times;
    for (auto _ : state) {
        passmode::GameScene* level = harness::runningLevel();
        if (level == nullptr || level->isFinished()) {
            if (!playIntoTheBonus(run)) {
                state.SkipWithError("the level reached no bonus");
                return;
            }
        }
        times.time(state, [&] { run.driver.stepFrames(1); });
    }
    times.report(state);
}
BENCHMARK(BM_LevelFrameDuringTheBonus)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LevelFrameDuringBlasts(benchmark::State& state) {
    runFrames(state, true, true, blastFrame);
}
BENCHMARK(BM_LevelFrameDuringBlasts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

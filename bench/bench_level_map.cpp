// The level map's costs, with their goals: reading the level table and one level map (under
// 5 ms together), a frame of the map while the player drags a page at 640 × 960 pixels (update
// and drawing by the software renderer, median under 4 ms) and the level checker over all 200
// levels (under 1 s).

#include <benchmark/benchmark.h>

#include <cmath>

#include "FrameTimes.h"

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "passmode/LevelLayer.h"
#include "passmode/LevelTable.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

void useShippedLevels() {
    engine::FileUtils::getInstance().setResourceRoot(JELLYRUN_RESOURCE_DIR);
}

void BM_ReadLevelTableAndOneMap(benchmark::State& state) {
    useShippedLevels();
    for (auto _ : state) {
        passmode::LevelTable table;
        engine::TMXMapInfo map;
        if (!table.readFile(passmode::LevelTable::kFileName) ||
            !map.initWithFile("share/map/m57.tmx")) {
            state.SkipWithError("the shipped levels cannot be read");
            return;
        }
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_ReadLevelTableAndOneMap)->Unit(benchmark::kMillisecond);

void BM_CheckAllLevels(benchmark::State& state) {
    useShippedLevels();
    for (auto _ : state) {
        passmode::LevelTable table;
        passmode::LevelProblems problems = levelcheck::checkContent(table);
        if (!problems.empty()) {
            state.SkipWithError("the shipped levels have problems");
            return;
        }
    }
}
BENCHMARK(BM_CheckAllLevels)->Unit(benchmark::kMillisecond);

// The map with 30 levels open, a finger on it sweeping the pages back and forth.
void BM_LevelMapDragFrame(benchmark::State& state) {
    harness::SceneDriver driver;
    harness::HeadlessGame game{harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, 5}};
    if (!game.launch()) {
        state.SkipWithError("the game did not start");
        return;
    }
    passmode::LevelLayer::initLevels();
    engine::Director::getInstance().replaceScene(passmode::LevelLayer::scene());
    driver.stepFrames(10);
    game.drawEveryFrame(true);
    const engine::Vec2 start(160, 240);
    driver.press(start);
    FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        float dx = 140 * std::sin(static_cast<float>(frame++) * 0.05f);
        times.time(state, [&] {
            driver.move(start + engine::Vec2(dx, 0));
            driver.stepFrames(1);
        });
    }
    driver.release(start);
    times.report(state);
}
BENCHMARK(BM_LevelMapDragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

// The two renderers drawing the main menu and a level in play, at 640 × 960 and 1080 × 1920:
// the time per frame of the drawing alone (the scene stepped between frames, untimed), and for
// the GPU renderer its draw calls per frame. Under Xvfb Mesa's GL runs on the CPU, in threads
// of its own, so the process's CPU time per frame is reported beside the wall time (each GPU
// frame waits for GL to finish); neither says much about a phone's GPU, the draw calls do.
// Needs a display: `xvfb-run -a build/bench/bench_gpu`.

#include <benchmark/benchmark.h>

#include <string>

#include "LevelBenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/RenderParity.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

namespace {

enum class Screen { MainMenu, LevelInPlay };
enum class Drawer { Software, Gpu };

// One frame: on a level, the simple player's.
void step(harness::SceneDriver& driver, Screen screen) {
    if (screen == Screen::LevelInPlay) {
        playSimpleFrame(driver);
    } else {
        driver.stepFrames(1);
    }
}

bool start(harness::SceneDriver& driver, Screen screen) {
    if (screen == Screen::MainMenu) {
        driver.stepFrames(30);
        return true;
    }
    return harness::startLevel(driver, 1) && harness::waitForLevelPlay(driver);
}

void drawFrames(benchmark::State& state, Screen screen, Drawer drawer, engine::Size frame) {
    LevelBenchGame run(frame);
    std::string why;
    harness::RenderParity* parity = nullptr;
    if (drawer == Drawer::Gpu && (parity = harness::RenderParity::shared(why)) == nullptr) {
        state.SkipWithError(("no GPU renderer: " + why).c_str());
        return;
    }
    if (!run.launched || !start(run.driver, screen)) {
        state.SkipWithError("the screen did not come up");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    engine::SoftwareRenderer software;
    double drawCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        passmode::GameScene* level = harness::runningLevel();
        if (screen == Screen::LevelInPlay && (level == nullptr || level->isFinished())) {
            start(run.driver, screen);
        }
        step(run.driver, screen);
        state.ResumeTiming();
        if (parity != nullptr) {
            director.drawScene(parity->getRenderer());
            parity->getRenderer().finish();
            drawCalls += static_cast<double>(parity->getRenderer().getDrawCalls());
        } else {
            director.drawScene(software);
        }
    }
    if (parity != nullptr) {
        state.counters["draw_calls"] =
            benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    }
}

void registerAll() {
    const struct {
        const char* name;
        Screen screen;
    } screens[] = {{"MainMenu", Screen::MainMenu}, {"LevelInPlay", Screen::LevelInPlay}};
    const struct {
        const char* name;
        Drawer drawer;
    } drawers[] = {{"Software", Drawer::Software}, {"Gpu", Drawer::Gpu}};
    for (const auto& s : screens) {
        for (const auto& d : drawers) {
            for (engine::Size frame : {engine::Size(640, 960), engine::Size(1080, 1920)}) {
                std::string name = std::string("Draw/") + s.name + "/" + d.name + "/" +
                                   std::to_string(static_cast<int>(frame.width)) + "x" +
                                   std::to_string(static_cast<int>(frame.height));
                benchmark::RegisterBenchmark(name.c_str(), drawFrames, s.screen, d.drawer, frame)
                    ->UseRealTime()
                    ->MeasureProcessCPUTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

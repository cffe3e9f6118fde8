// One frame of a busy scene: 10,000 nodes, each running a sequence of a move and a fade.
// Goal: under 2 ms median per frame.
#include <benchmark/benchmark.h>

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/SceneDriver.h"

namespace {

void frameOfTenThousandMovingNodes(benchmark::State& state) {
    harness::SceneDriver driver;
    engine::Scene* scene = driver.runScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 320), static_cast<float>(i / 320));
        scene->addChild(node);
        // Long enough that every node is still moving when the benchmark ends.
        node->runAction(engine::Sequence::create(
            engine::MoveBy::create(3600, engine::Vec2(100, 50)), engine::FadeTo::create(3600, 0)));
    }
    driver.stepFrames(1);
    engine::Director& director = engine::Director::getInstance();
    for (auto _ : state) {
        director.stepFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(frameOfTenThousandMovingNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

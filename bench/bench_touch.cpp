// One touch (began and ended) offered to 200 listeners that all let it pass: 150 on nodes of
// the scene, asked in drawing order, and 50 at fixed priorities. Goal: under 20 µs.
#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "harness/SceneDriver.h"

namespace {

engine::EventListenerTouchOneByOne* declining(int& asked) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&asked](engine::Touch*, engine::Event*) {
        ++asked;
        return false;
    };
    return listener;
}

void touchThroughTwoHundredListeners(benchmark::State& state) {
    harness::SceneDriver driver;
    engine::Scene* scene = driver.runScene();
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    int asked = 0;
    // Fifteen layers of ten buttons, like dialogs stacked over a screen.
    for (int layerIndex = 0; layerIndex < 15; ++layerIndex) {
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, layerIndex);
        for (int i = 0; i < 10; ++i) {
            engine::Node* button = engine::Node::create();
            layer->addChild(button, i % 3);
            dispatcher.addEventListenerWithSceneGraphPriority(declining(asked), button);
        }
    }
    for (int i = 0; i < 50; ++i) {
        dispatcher.addEventListenerWithFixedPriority(declining(asked), i < 25 ? -1 - i : 1 + i);
    }
    driver.stepFrames(1);
    for (auto _ : state) {
        dispatcher.dispatchTouchBegan(0, engine::Vec2(160, 240));
        dispatcher.dispatchTouchEnded(0, engine::Vec2(160, 240));
    }
    if (asked != static_cast<int>(state.iterations()) * 200) {
        state.SkipWithError("not every listener was asked");
    }
}
BENCHMARK(touchThroughTwoHundredListeners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

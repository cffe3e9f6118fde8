#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"

namespace testsupport {

// The fixture of tests that watch one node over engine time: a running empty scene with a plain
// node on it. `restart` starts again from a fresh engine and node, so each case of a table
// begins from nothing.
class NodeOnStageTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        putNodeOnStage();
    }

    void restart() {
        driver.start();
        putNodeOnStage();
    }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;

private:
    void putNodeOnStage() {
        scene = driver.runScene();
        node = engine::Node::create();
        scene->addChild(node);
    }
};

}  // namespace testsupport

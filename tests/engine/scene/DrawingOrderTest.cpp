/*
 * Checks what the scene graph sends to the renderer, and when, using a renderer that records draw
 * calls instead of painting. A test builds a small tree under the running scene, steps frames
 * through the driver and then reads the recorded vertices or frame counts. Expected results
 * therefore need no pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Vec2;

class DrawingOrderTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        scene = driver.runScene();
        engine::Director::getInstance().setRenderer(&renderer);
    }

    // Each layer is told apart by its red channel.
    static LayerColor* square(std::uint8_t id) {
        return LayerColor::create(Color4B{id, 0, 0, 255}, 10, 10);
    }

    // Relies on each layer making its own draw call and on opacity leaving the red channel alone.
    std::vector<int> drawnIds() const {
        std::vector<int> ids;
        for (const auto& call : renderer.getDrawCalls()) {
            ids.push_back(call.vertices.at(0).color.r);
        }
        return ids;
    }

    engine::Scene* scene = nullptr;
    testsupport::RecordingRenderer renderer;
};

TEST_F(DrawingOrderTest, ChildrenBelowZeroDrawBeforeTheirParentAndTheRestAfter) {
    LayerColor* parent = square(1);
    scene->addChild(parent);
    parent->addChild(square(2), 1);
    parent->addChild(square(3), -1);
    parent->addChild(square(4), 0);
    parent->addChild(square(5), -1);
    LayerColor* hidden = square(6);
    hidden->addChild(square(7));
    hidden->setVisible(false);
    parent->addChild(hidden, 2);

    driver.stepFrames(1);
    // The children at -1 come first, in the order they were added, then the parent, then 0 and 1.
    // Layer 7 is visible itself but is left out with its hidden parent.
    EXPECT_EQ(drawnIds(), (std::vector<int>{3, 5, 1, 4, 2}));
}

TEST_F(DrawingOrderTest, ColourLayerDrawsItsRectangleInWorldSpaceWithDisplayedOpacity) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 200);
    holder->setOpacity(128);
    scene->addChild(holder);
    LayerColor* layer = LayerColor::create(Color4B{10, 20, 30, 128}, 40, 30);
    layer->setPosition(5, 5);
    holder->addChild(layer);

    driver.stepFrames(1);
    auto calls = renderer.getDrawCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, nullptr);
    ASSERT_EQ(calls[0].vertices.size(), 6u);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vertex& v : calls[0].vertices) {
        // The two opacities multiply: 128 * 128 / 255 is about 64.
        EXPECT_EQ(v.color, (Color4B{10, 20, 30, 64}));
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Left edge 100 + 5, right edge 40 further. Comparing bounds leaves the order of the six
    // vertices free.
    EXPECT_FLOAT_EQ(minX, 105);
    EXPECT_FLOAT_EQ(maxX, 145);
    EXPECT_FLOAT_EQ(minY, 205);
    EXPECT_FLOAT_EQ(maxY, 235);
}

TEST_F(DrawingOrderTest, FramesDrawOnlyAfterSomethingVisibleChanged) {
    LayerColor* layer = square(1);
    scene->addChild(layer);
    driver.stepFrames(1);
    ASSERT_EQ(renderer.getFramesBegun(), 1);
    EXPECT_FALSE(engine::Director::getInstance().isRedrawNeeded());

    // With nothing changed, three more steps begin no frame.
    driver.stepFrames(3);
    EXPECT_EQ(renderer.getFramesBegun(), 1);

    layer->setPosition(1, 1);
    EXPECT_TRUE(engine::Director::getInstance().isRedrawNeeded());
    driver.stepFrames(1);
    EXPECT_EQ(renderer.getFramesBegun(), 2);
    EXPECT_EQ(renderer.getFramesEnded(), 2);

    layer->setOpacity(3);
    driver.stepFrames(1);
    layer->removeFromParent();
    driver.stepFrames(1);
    // The opacity change and the removal add one frame each. The last is drawn although the scene
    // is now empty, or the removed layer would stay on screen.
    EXPECT_EQ(renderer.getFramesBegun(), 4);
    EXPECT_TRUE(renderer.getDrawCalls().empty());
}

}  // namespace

// A mouse is not a finger: in single-tap mode the group under the pointer is outlined before the
// click; touches, two-tap mode, the brush and dialogs show no outline.
#include "Classes/classic/ClassicTest.h"
#include "PauseLayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/widgets/DrawNode.h"
#include "support/GoldenImage.h"

namespace {

class ClassicHoverTest : public ClassicTest {
protected:
    // Two 0s at the left of the bottom row, a lone 2 beside them, a lone 1 above.
    GameScene* startBoard() {
        storeRun(boardOf({"1.........", "002......."}), 0, 0);
        return startClassic(true);
    }

    void pointAt(const engine::Vec2& point) {
        engine::Director::getInstance().getEventDispatcher().dispatchMouseMove(point);
        driver.stepFrames(1);
    }
    void pointerLeaves() {
        engine::Director::getInstance().getEventDispatcher().dispatchMouseLeave();
        driver.stepFrames(1);
    }

    bool outlined() {
        auto* outline = findNamedAs<engine::DrawNode>(classic(), "hoverOutline");
        return outline != nullptr && outline->getTriangleCount() > 0;
    }
};

// How much the screen's pixels inside a rectangle of design points differ between two pictures.
double difference(const engine::Image& a, const engine::Image& b, const engine::Rect& area) {
    const float scale = a.getWidth() / engine::Director::getInstance().getWinSize().width;
    const float height = engine::Director::getInstance().getWinSize().height;
    double total = 0;
    int count = 0;
    for (int y = static_cast<int>((height - area.getMaxY()) * scale);
         y < static_cast<int>((height - area.getMinY()) * scale); ++y) {
        for (int x = static_cast<int>(area.getMinX() * scale);
             x < static_cast<int>(area.getMaxX() * scale); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.getWidth() + x) * 4;
            for (int c = 0; c < 3; ++c) {
                total += std::abs(a.getPixels()[at + c] - b.getPixels()[at + c]);
                ++count;
            }
        }
    }
    return count > 0 ? total / count : 0;
}

// The square of a cell on the screen, in design points.
engine::Rect cellArea(int x, int y) {
    const engine::Vec2 centre = harness::classicCellPoint(x, y);
    const float half = kGemSize * gScale / 2;
    return engine::Rect(centre.x - half, centre.y - half, 2 * half, 2 * half);
}

TEST_F(ClassicHoverTest, TheGroupUnderThePointerIsOutlinedBeforeTheClick) {
    startBoard();
    const engine::Image plain = testsupport::drawRunningScene();
    pointAt(cellPoint(1, 0));
    ASSERT_TRUE(outlined());
    const engine::Image pointed = testsupport::drawRunningScene();
    EXPECT_GT(difference(plain, pointed, cellArea(0, 0)), 2) << "the group's cells are ringed";
    EXPECT_GT(difference(plain, pointed, cellArea(1, 0)), 2);
    EXPECT_LT(difference(plain, pointed, cellArea(2, 0)), 0.5) << "the lone 2 is not";
    EXPECT_LT(difference(plain, pointed, cellArea(0, 1)), 0.5) << "nor the 1 above";

    // A lone gem, an empty cell, off the board and off the screen: no outline.
    for (const engine::Vec2& point : {cellPoint(2, 0), cellPoint(5, 5), engine::Vec2(160, 470)}) {
        pointAt(cellPoint(0, 0));
        pointAt(point);
        EXPECT_FALSE(outlined()) << point.x << ", " << point.y;
    }
    pointAt(cellPoint(0, 0));
    pointerLeaves();
    EXPECT_FALSE(outlined());

    // The click removes the group; what the pointer is over then has no outline.
    pointAt(cellPoint(0, 0));
    driver.tap(cellPoint(0, 0));
    ASSERT_TRUE(stepUntilSettled());
    driver.stepFrames(1);
    EXPECT_EQ(gScore, 20);
    EXPECT_FALSE(outlined());
}

TEST_F(ClassicHoverTest, TouchesTwoTapModeTheBrushAndDialogsShowNoOutline) {
    struct Case {
        const char* what;
        std::function<void(harness::SceneDriver&, GameScene*)> setUp;
        bool pointer;
    };
    const Case cases[] = {
        {"a finger held on the group",
         [](harness::SceneDriver& driver, GameScene*) { driver.press(cellPoint(0, 0)); }, false},
        {"two-tap mode",
         [](harness::SceneDriver&, GameScene*) { GameData::getInstance()->setSingleTap(false); },
         true},
        {"the brush chooser open",
         [](harness::SceneDriver& driver, GameScene* layer) {
             driver.tapOn(findNamed(layer, "propButton"));
             driver.stepSeconds(0.5);
         },
         true},
        {"the pause dialog",
         [](harness::SceneDriver&, GameScene* layer) {
             layer->addChild(PauseLayer::getLayer(), GameScene::kDialogZOrder);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::getInstance()->setSingleTap(true);
        GameScene* layer = startBoard();
        ASSERT_NE(layer, nullptr);
        c.setUp(driver, layer);
        if (c.pointer) {
            pointAt(cellPoint(1, 0));
        }
        driver.stepFrames(2);
        EXPECT_FALSE(outlined());
        driver.finish();
        driver.start();
    }
}

}  // namespace

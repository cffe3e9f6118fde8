// The classic screen's heads-up display and board where a player sees them: every box of the HUD
// row names its figure, the coin count sits beside its coin, and the board with its frame stays
// inside the window at every phone shape, 2:3 to 9:19.5.
#include "Classes/classic/ClassicTest.h"

namespace {

// Where a node shows on the screen, in design points.
engine::Rect screenBox(const engine::Node* node) {
    // Only two opposite corners are converted to world space. Taking the smaller coordinate and
    // the absolute difference keeps the size positive when a node is mirrored: corners at (30, 50)
    // and (10, 80) give a box at (10, 50) of 20 by 30.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(engine::Vec2(std::min(low.x, high.x), std::min(low.y, high.y)),
                        engine::Size(std::abs(high.x - low.x), std::abs(high.y - low.y)));
}

class ClassicHudTest : public ClassicTest {
protected:
    GameScene* startRun() {
        // The two rows hold no touching pair of equal gems. The stage is stored counting from 0,
        // so the 2 is shown as stage 3.
        storeRun(boardOf({"0123401234", "1234012340"}), 4321, 2);
        return startClassic(true);
    }
};

TEST_F(ClassicHudTest, EveryBoxOfTheHudRowHasACaptionAboveItsFigure) {
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    const std::pair<const char*, engine::Label*> boxes[] = {
        {"stagePill", layer->getStageLabel()},
        {"targetPill", layer->getTargetLabel()},
        {"scorePill", layer->getScoreLabel()},
    };
    for (const auto& [pill, figure] : boxes) {
        SCOPED_TRACE(pill);
        engine::Node* box = findNamed(layer, pill);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(figure, nullptr);
        const engine::Rect place = screenBox(box);
        std::vector<std::string> captions;
        // A caption is looked for among the box's siblings, not its children. The figure itself
        // and labels that are hidden or empty do not count.
        for (engine::Node* child : box->getParent()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label == nullptr || label == figure || !label->isVisible() ||
                label->getString().empty()) {
                continue;
            }
            const engine::Rect words = screenBox(label);
            // The label's centre decides which box it belongs to, so the captions of neighbouring
            // boxes under the same parent are passed over.
            if (place.containsPoint(engine::Vec2(words.getMidX(), words.getMidY()))) {
                // World y grows upwards: the caption's lower edge has to be higher than the middle
                // of the figure.
                EXPECT_GT(words.getMinY(), screenBox(figure).getMidY()) << label->getString();
                captions.push_back(label->getString());
            }
        }
        EXPECT_EQ(captions.size(), 1u) << "one caption in the box";
    }
}

TEST_F(ClassicHudTest, TheCoinCountStartsRightAfterItsCoin) {
    // One, two and three digits: a longer number must grow to the right, leaving the left edge
    // where it is. The count is set before the scene is made.
    for (int coins : {5, 10, 100}) {
        SCOPED_TRACE(coins);
        GameData::getInstance()->setPropCount(coins);
        GameScene* layer = startRun();
        ASSERT_NE(layer, nullptr);
        const engine::Rect coin = screenBox(findNamed(layer, "getCoinsButton"));
        const engine::Rect count = screenBox(layer->getCoinCountLabel());
        EXPECT_GE(count.getMinX(), coin.getMaxX() - 1) << "no overlap";
        EXPECT_LE(count.getMinX(), coin.getMaxX() + 3) << "no gap";
        EXPECT_LT(count.getMaxX(), screenBox(findNamed(layer, "propButton")).getMidX());
        // Each round ends with a restarted game, so the next count meets a newly made scene.
        driver.finish();
        driver.start();
    }
}

struct ScreenShape {
    const char* name;
    engine::Size frame;  // pixels
    bool notch;
};

const ScreenShape kShapes[] = {
    {"2:3", {640, 960}, false},
    {"9:16", {540, 960}, false},
    {"9:16 large", {1080, 1920}, false},
    {"9:19.5", {1080, 2340}, false},
    {"9:19.5 with a notch", {1080, 2340}, true},
};

TEST_F(ClassicHudTest, TheBoardAndItsFrameStayInsideTheWindowAtEveryShape) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        // The notch is set ahead of the launch so that the launch already finds it, and the run is
        // stored only after the launch.
        java.notch = shape.notch;
        ASSERT_TRUE(game->launch(shape.frame));
        storeRun(boardOf({"0123401234"}), 0, 0);
        harness::startClassic(driver, true);
        GameScene* layer = classic();
        ASSERT_NE(layer, nullptr);
        const engine::Size window = engine::Director::getInstance().getWinSize();
        const engine::Rect frame = screenBox(findNamed(layer, "boardFrame"));
        EXPECT_GE(frame.getMinX(), 0);
        EXPECT_LE(frame.getMaxX(), window.width);
        EXPECT_GE(frame.getMinY(), 0);
        EXPECT_LE(frame.getMaxY(), window.height);
        // The cells are inside the frame, and the frame is centred.
        EXPECT_GE(cellPoint(0, 0).x, frame.getMinX());
        // These are the centres of two opposite corner cells; every other cell centre lies between
        // them.
        EXPECT_LE(cellPoint(9, 9).x, frame.getMaxX());
        EXPECT_NEAR(frame.getMidX(), window.width / 2, 0.5f);
    }
}

}  // namespace

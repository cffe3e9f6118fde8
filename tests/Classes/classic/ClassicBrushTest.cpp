// The brush: for one coin a settled gem takes the colour the player picks.
#include "Classes/classic/ClassicTest.h"
#include "CoinDisplay.h"
#include "GetJarsFreeLayer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "support/GoldenImage.h"

namespace {

// Plays the real classic scene through taps, then reads back the board, the coin count and nodes
// found by name. The lookups below search the running scene, so a test has to start it first.
class ClassicBrushTest : public ClassicTest {
protected:
    GameScene* startWithCoins(int coins) {
        GameData::getInstance()->setPropCount(coins);
        // The first string is the top row and the last is row 0. A 4 sits above the 0 at (0, 0),
        // and two 2s at (8, 1) and (9, 1) form a group that an ordinary tap removes; the tests
        // count on both.
        storeRun(boardOf({"4.......22", "0123401234"}), 0, 0);
        return startClassic(true);
    }

    engine::Node* chooser() { return findNamed(classic(), "layerProp"); }
    engine::Node* colourItem(int colour) {
        return findNamed(classic(), "brushColour" + std::to_string(colour));
    }
    // The blink is an action running on the item, so an item without running actions is not
    // blinking.
    bool blinking(int colour) { return colourItem(colour)->getNumberOfRunningActions() > 0; }
    bool dimmed() { return findNamed(classic(), "grayMask")->isVisible(); }

    // Presses the prop button and lets the chooser slide into view.
    void openBrush() {
        // The button toggles, so calling this with the chooser open closes it. Half a second is
        // enough for the slide either way.
        tapOn(findNamed(classic(), "propButton"));
        driver.stepSeconds(0.5);
    }

    void pick(int colour) {
        tapOn(colourItem(colour));
        driver.stepFrames(1);
    }

    // Looks at the children of the layer's children, where a toast keeps its label. The chooser's
    // info text begins the same way but is longer, so the exact comparison leaves it out.
    int toastsShown() {
        int count = 0;
        for (engine::Node* child : classic()->getChildren()) {
            for (engine::Node* part : child->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(part);
                count += label != nullptr && label->getString() == "Pick a colour, then tap a gem."
                             ? 1
                             : 0;
            }
        }
        return count;
    }
};

TEST_F(ClassicBrushTest, CoinsAwardedFromOutsideShowOnTheCoinCounterAtOnce) {
    GameScene* layer = startWithCoins(1);
    ASSERT_NE(layer->getCoinCountLabel(), nullptr);
    EXPECT_EQ(layer->getCoinCountLabel()->getString(), "/1");
    // What the Java side's coin awards do once they have added the coins.
    GameData::getInstance()->addPropCount(20);
    // The label is read without stepping a frame in between, so this call itself has to bring it
    // up to date: 1 + 20 gives "/21".
    CoinDisplay::refreshRunningScene();
    EXPECT_EQ(layer->getCoinCountLabel()->getString(), "/21");
}

TEST_F(ClassicBrushTest, WithOneCoinTheBrushRepaintsAGemAndLeavesNone) {
    GameScene* layer = startWithCoins(1);
    const engine::Vec2 home = chooser()->getPosition();
    const float window = engine::Director::getInstance().getWinSize().height;
    EXPECT_GE(home.y, window) << "the chooser waits above the screen";

    openBrush();
    EXPECT_TRUE(layer->isBrushModeOn());
    EXPECT_TRUE(dimmed());
    EXPECT_EQ(chooser()->getLocalZOrder(), 100);
    // Design y grows upwards, so sliding into view lowers the chooser by exactly its own height.
    EXPECT_EQ(chooser()->getPosition(), home - engine::Vec2(0, chooser()->getContentSize().height));
    EXPECT_EQ(text(findNamedAs<engine::Label>(layer, "lbPropLayerInfo")),
              "Pick a colour, then tap a gem to repaint it.\nEach brush costs 1 coin.");

    pick(4);
    EXPECT_EQ(layer->getBrushColor(), 4);
    EXPECT_TRUE(blinking(4));
    // Brush mode stays on after the pick; only the grey mask goes.
    EXPECT_FALSE(dimmed());

    tapCell(0, 0);  // a gem of colour 0
    // Cells are stored row by row from the bottom, at index y * kBoardWidth + x, and gBoardSprites
    // uses the same index.
    EXPECT_EQ(gBoard[0], 4);
    engine::Sprite* gem = gBoardSprites[0].get();
    EXPECT_TRUE(gem->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("syms/s4.png")));
    EXPECT_EQ(gem->getOpacity(), 255);
    EXPECT_FALSE(layer->isBrushModeOn());
    // -1 means that no colour is chosen; the colours themselves run from 0 to 4.
    EXPECT_EQ(layer->getBrushColor(), -1);
    EXPECT_FALSE(blinking(4));
    EXPECT_EQ(colourItem(4)->getOpacity(), 255);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 0);
    EXPECT_EQ(text(layer->getCoinCountLabel()), "/0");
    EXPECT_EQ(layer->getCoinGauge()->getPercentage(), 0);
    EXPECT_EQ(effectCount("sounds/bubbleStick.wav"), 1);
    EXPECT_EQ(gScore, 0) << "a brush tap removes nothing";

    driver.stepSeconds(0.5);
    EXPECT_EQ(chooser()->getPosition(), home);

    // The repainted gem now joins the 4 above it.
    tapCell(0, 0);
    // Shows that the board's data changed and not just the picture: the 4s at (0, 0) and (0, 1)
    // are now one group, removed for 20 points.
    EXPECT_EQ(gScore, 20);
}

TEST_F(ClassicBrushTest, OpeningAndCancellingCostsNothing) {
    GameScene* layer = startWithCoins(3);
    const engine::Vec2 home = chooser()->getPosition();
    openBrush();
    pick(2);
    tapOn(findNamed(layer, "brushCancel"));
    driver.stepSeconds(0.5);
    EXPECT_FALSE(layer->isBrushModeOn());
    EXPECT_EQ(layer->getBrushColor(), -1);
    EXPECT_FALSE(blinking(2));
    EXPECT_FALSE(dimmed());
    EXPECT_EQ(chooser()->getPosition(), home);

    // The prop button closes an open chooser too.
    openBrush();
    openBrush();
    EXPECT_FALSE(layer->isBrushModeOn());
    EXPECT_EQ(chooser()->getPosition(), home);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 3);
    // One click for each button tap: prop button, colour 2, cancel, then the prop button twice.
    EXPECT_EQ(clicksHeard(), 5);

    // Closed, a board tap removes again.
    tapCell(8, 1);
    EXPECT_EQ(gScore, 20);
}

TEST_F(ClassicBrushTest, PickingAnotherColourMovesTheBlinking) {
    GameScene* layer = startWithCoins(3);
    openBrush();
    pick(2);
    pick(3);
    EXPECT_EQ(layer->getBrushColor(), 3);
    EXPECT_FALSE(blinking(2));
    // A blink can be stopped halfway through a fade, so full opacity has to be restored along with
    // it.
    EXPECT_EQ(colourItem(2)->getOpacity(), 255);
    EXPECT_TRUE(blinking(3));
    for (int colour : {0, 1, 4}) {
        EXPECT_FALSE(blinking(colour));
    }
}

// How far the screen's pixels around a node stray from another picture of the screen, as the
// mean difference per channel (0 … 255).
double differenceAround(const engine::Node* node, const engine::Image& now,
                        const engine::Image& before) {
    // Pixels per design point. Image rows run from the top while design y grows upwards, hence
    // height - y below: with a scale of 2 and a window 480 high, y = 300 is row 360. One index
    // serves both pictures, so they must have the same size.
    const float scale = now.getWidth() / engine::Director::getInstance().getWinSize().width;
    const float height = engine::Director::getInstance().getWinSize().height;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(-4, -4));
    const engine::Vec2 high =
        node->convertToWorldSpace(engine::Vec2(size.width + 4, size.height + 4));
    double total = 0;
    int count = 0;
    for (int y = static_cast<int>((height - high.y) * scale);
         y < static_cast<int>((height - low.y) * scale); ++y) {
        for (int x = static_cast<int>(low.x * scale); x < static_cast<int>(high.x * scale); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * now.getWidth() + x) * 4;
            for (int c = 0; c < 3; ++c) {
                total += std::abs(now.getPixels()[at + c] - before.getPixels()[at + c]);
                ++count;
            }
        }
    }
    // An area without pixels counts as no difference instead of dividing by zero.
    return count > 0 ? total / count : 0;
}

TEST_F(ClassicBrushTest, TheChosenColourStandsOutAllTheWhileItIsChosen) {
    startWithCoins(3);
    openBrush();
    // Taken once the slide has finished, so movement of the chooser adds nothing to the
    // differences measured below.
    const engine::Image unchosen = testsupport::drawRunningScene();
    pick(2);
    // Every moment of the blink's cycle, the bright hold included.
    for (int sample = 0; sample < 16; ++sample) {
        const engine::Image now = testsupport::drawRunningScene();
        EXPECT_GT(differenceAround(colourItem(2), now, unchosen), 4) << "sample " << sample;
        // The unpicked colour 4 is the control: it must look the same although the grey mask goes
        // away with the pick, so the change measured on colour 2 comes from the choice.
        EXPECT_LT(differenceAround(colourItem(4), now, unchosen), 1) << "sample " << sample;
        driver.stepSeconds(0.05);
    }
    pick(4);
    EXPECT_LT(differenceAround(colourItem(2), testsupport::drawRunningScene(), unchosen), 1)
        << "the old choice looks as before";
}

TEST_F(ClassicBrushTest, ATapBeforeAColourOrOnAnEmptyCellOnlyHints) {
    GameScene* layer = startWithCoins(2);
    openBrush();
    const auto before = gBoard;
    tapCell(0, 0);
    EXPECT_EQ(toastsShown(), 1);
    pick(1);
    tapCell(5, 5);  // nothing there
    // The first toast has not had its second yet, so both are on screen and counted together.
    EXPECT_EQ(toastsShown(), 2);
    EXPECT_EQ(gBoard, before);
    EXPECT_TRUE(layer->isBrushModeOn());
    EXPECT_EQ(layer->getBrushColor(), 1);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 2);
    // Each toast goes away by itself after a second.
    driver.stepSeconds(1.1);
    EXPECT_EQ(toastsShown(), 0);
}

TEST_F(ClassicBrushTest, WithoutCoinsThePropButtonOpensTheFreeCoinsDialog) {
    GameScene* layer = startWithCoins(0);
    tapOn(findNamed(layer, "propButton"));
    driver.stepFrames(1);
    EXPECT_FALSE(layer->isBrushModeOn());
    EXPECT_FALSE(dimmed());
    bool freeCoins = false;
    for (engine::Node* child : layer->getChildren()) {
        freeCoins = freeCoins || dynamic_cast<GetJarsFreeLayer*>(child) != nullptr;
    }
    EXPECT_TRUE(freeCoins);
}

TEST_F(ClassicBrushTest, InTwoTapModeARepaintedSelectedGemStaysSelectedAndTheNextTapRemoves) {
    GameData::getInstance()->setSingleTap(false);
    GameData::getInstance()->setPropCount(1);
    // Column 0 reads 1, 2, 2 from the bottom. The 4 beside the 1 keeps the bottom row from adding
    // to the group that forms later.
    storeRun(boardOf({"2.........", "2.........", "14........"}), 0, 0);
    GameScene* layer = startClassic(true);
    tapCell(0, 1);  // selects the two 2s
    ASSERT_EQ(gBoardMarked[kBoardWidth], kGemMarked);

    openBrush();
    pick(1);
    tapCell(0, 1);  // the lower 2 becomes a 1, next to the 1 below it
    EXPECT_EQ(gBoard[kBoardWidth], 1);
    // The mark survives the repaint while the animation of the selection stops. The next tap
    // therefore counts as the second one on a selected gem and removes its new group at once.
    EXPECT_EQ(gBoardMarked[kBoardWidth], kGemMarked);
    EXPECT_EQ(gBoardSprites[kBoardWidth]->getNumberOfRunningActions(), 0u);

    tapCell(0, 1);
    EXPECT_EQ(gScore, 20) << "the new 1 and the 1 below it";
    // -2 stands in the two cells just emptied, (0, 0) and (0, 1); the 2 above them is still in its
    // old cell at this moment.
    EXPECT_EQ(gBoard[0], -2);
    EXPECT_EQ(gBoard[kBoardWidth], -2);
    EXPECT_EQ(gBoard[2 * kBoardWidth], 2);
    // The other gem of the old selection looks normal again.
    engine::Sprite* top = gBoardSprites[2 * kBoardWidth].get();
    EXPECT_EQ(top->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(top->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("syms/s2.png")));
    EXPECT_FALSE(layer->isBrushModeOn());
}

}  // namespace

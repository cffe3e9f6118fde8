/*
 * Drives the tutorial overlay with simulated taps on a running level and checks what it shows,
 * which touches it lets through and when it goes away. A test picks a board and a level number,
 * starts them with playLevel, then reads the layer through guide(), shownTip() and isLitCell()
 * between taps. Since a move hides the guide while it runs, settle() has to come before the next
 * step is read. The table test at the end needs no scene: it walks the step table and checks it
 * against the localized text files on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GuideTest.h"
#include "LocalizedString.h"
#include "TextFormat.h"
#include "engine/labels/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/Scale9Sprite.h"
#include "passmode/GuideTable.h"

namespace {

using passmode::GameScene;
using passmode::GuideLayer;

using GuideLayerTest = GuideTest;

TEST_F(GuideLayerTest, LevelOneShowsThreeStepsAndItsTipEndsAtAnyTap) {
    LevelRow row;
    row.target = "1,50";  // far off, so no bonus takes over the board
    // The two pairs share no column, so clearing (3,5)–(4,5) leaves the pair at (2,3)–(2,4) where
    // step 2 expects it.
    GameScene* scene = playLevel(row, levelOneBoard());
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(guide()->getParent(), scene);
    EXPECT_EQ(guide()->getLocalZOrder(), 1000);
    ASSERT_TRUE(guideOnScreen());
    EXPECT_EQ(shownTip(), 1);
    EXPECT_EQ(guide()->getTipLabel()->getString(), LocalizedString("guide_1", nullptr));
    // Step 1 lights the pair and nothing around it; the finger tip touches the left cell's left
    // edge half way up; the bubble sits near the bottom.
    EXPECT_TRUE(isLitCell(3, 5));
    EXPECT_TRUE(isLitCell(4, 5));
    // These are the direct neighbours to the left, right, below and above, so a lit area one cell
    // too wide or too high is caught.
    for (auto [x, y] : {std::pair{2, 5}, {5, 5}, {3, 4}, {4, 6}}) {
        EXPECT_FALSE(isLitCell(x, y)) << x << "," << y;
    }
    const engine::Rect lit = guide()->litRectangle();
    engine::Sprite* hand = guide()->getHand();
    ASSERT_TRUE(hand->isVisible());
    const engine::Rect handBox = hand->getBoundingBox();
    EXPECT_FLOAT_EQ(handBox.getMinX(), lit.getMinX());
    EXPECT_FLOAT_EQ(handBox.getMaxY(), lit.getMidY());
    const float bubbleHeight = guide()->getBubble()->getContentSize().height;
    // For a bubble 140 high the centre is at 70 + 80 = 150, which leaves its lower edge 80 above
    // the window's bottom.
    EXPECT_EQ(guide()->getBubble()->getPosition(),
              engine::Vec2(window().width / 2, bubbleHeight / 2 + 80));
    EXPECT_FALSE(guide()->getContinuePrompt()->isVisible());

    // Anywhere else the finger does nothing: no move, not even the lone candy's error sound.
    tapCell(0, 0);
    // This cell belongs to step 2's pair, so a touch that leaked through would cost a move and
    // leave 19 instead of 20.
    tapCell(2, 3);
    EXPECT_EQ(scene->getMovesLeft(), 20);
    EXPECT_EQ(effectCount("sounds/swap_error.wav"), 0);

    // The hand points at the left cell; tapping the right one shows that the other lit cell plays
    // the move as well.
    tapCell(4, 5);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_FALSE(guideOnScreen()) << "out of sight while the move runs";
    ASSERT_TRUE(settle());
    ASSERT_TRUE(guideOnScreen());
    EXPECT_EQ(shownTip(), 2);
    EXPECT_TRUE(isLitCell(2, 3));
    EXPECT_TRUE(isLitCell(2, 4));
    EXPECT_FALSE(isLitCell(2, 5));
    EXPECT_EQ(guide()->getBubble()->getPosition().y,
              window().height - guide()->getBubble()->getContentSize().height / 2 - 30)
        << "near the top";

    tapCell(2, 3);
    EXPECT_EQ(scene->getMovesLeft(), 18);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(guideOnScreen());
    EXPECT_EQ(shownTip(), 3);
    EXPECT_FALSE(guide()->getHand()->isVisible());
    EXPECT_TRUE(guide()->getContinuePrompt()->isVisible());
    EXPECT_EQ(guide()->getContinuePrompt()->getPosition(), engine::Vec2(window().width / 2, 120));
    EXPECT_EQ(guide()->getBubble()->getPosition(),
              engine::Vec2(window().width / 2, window().height / 2));
    // Only the size is compared, as the position of an empty rectangle does not matter. The
    // dimming clips inverted, so it draws wherever the stencil is not, and a stencil without
    // triangles cuts no hole.
    EXPECT_EQ(guide()->litRectangle().size, engine::Size()) << "the whole screen is dimmed";
    auto* stencil = dynamic_cast<engine::DrawNode*>(guide()->getDimming()->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getTriangleCount(), 0u);
    EXPECT_TRUE(guide()->getDimming()->isInverted());

    // The tip's tap ends the guide and goes no further; the board takes taps again.
    const int cell = harness::largestLevelGroupCell();
    // The refill decides which groups exist by now, so a tappable one is looked up. The index
    // counts cells row by row, nine to a row: 21 is column 3, row 2. Tapping a real group makes
    // the unchanged count of 18 meaningful, since the same tap costs a move once the guide is
    // over.
    ASSERT_GE(cell, 0);
    tapCell(cell % 9, cell / 9);
    EXPECT_FALSE(guideOnScreen());
    // An ended guide is inactive but still there, so guide() may be dereferenced here; it is null
    // only after the next move has settled.
    EXPECT_FALSE(guide()->isActive());
    EXPECT_EQ(scene->getMovesLeft(), 18);
    tapCell(cell % 9, cell / 9);
    EXPECT_EQ(scene->getMovesLeft(), 17);
    ASSERT_TRUE(settle());
    EXPECT_EQ(guide(), nullptr) << "gone after the move that follows its end";
}

TEST_F(GuideLayerTest, ALevelWithoutGuideShowsNothingAndLetsEveryTapThrough) {
    // Level 5 lies inside the table's range but has no steps. The layer is therefore created idle,
    // at step counter 0, and is removed after the first move like an ended one.
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}})), 5);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(guide(), nullptr);
    EXPECT_FALSE(guideOnScreen());
    EXPECT_FALSE(guide()->isActive());
    EXPECT_EQ(guide()->getStepCounter(), 0);
    tapCell(0, 0);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    ASSERT_TRUE(settle());
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(GuideLayerTest, NoGuideAboveTheTableNorUpToTheStoredGuideLevel) {
    struct Case {
        int level;
        int guideLevel;
    };
    // The cases are a level past the table, a level equal to the stored one and a level below it.
    // Unlike on level 5, no layer is created at all. The stored level is set before playLevel
    // because the guide's presence is settled by the time the level has started.
    for (const Case& c : {Case{1006, 0}, Case{1, 1}, Case{2, 5}}) {
        SCOPED_TRACE(formatted("level %d", c.level) + formatted(", gl %d", c.guideLevel));
        record()->setGuideLevel(c.guideLevel);
        GameScene* scene = playLevel(LevelRow(), levelOneBoard(), c.level);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(guide(), nullptr);
        tapCell(3, 5);
        EXPECT_EQ(scene->getMovesLeft(), 19) << "the board takes the first tap";
    }
    // Below the stored level the guide shows again.
    record()->setGuideLevel(1);
    ASSERT_NE(playLevel(LevelRow(), levelOneBoard(), 2), nullptr);
    EXPECT_TRUE(guideOnScreen());
}

TEST_F(GuideLayerTest, APointHolePressesItsButtonAndMovesOnAtOnce) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()), 8);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(guideOnScreen());
    ASSERT_EQ(shownTip(), 11);
    EXPECT_EQ(guide()->litRectangle(), engine::Rect(44, 56, 60, 60));
    // The box's origin is its lower-left corner; adding the height gives the upper-left one, where
    // the finger tip is. It meets the lit square's lower-right corner at (44 + 60, 56) = (104,
    // 56).
    EXPECT_EQ(guide()->getHand()->getBoundingBox().origin +
                  engine::Vec2(0, guide()->getHand()->getContentSize().height),
              engine::Vec2(104, 56))
        << "the finger tip at the step's point";
    engine::Node* lollipop = findNamed(scene, "powerUpButton1");
    ASSERT_NE(lollipop, nullptr);
    const engine::Rect button = lollipop->getBoundingBox();
    // A bounding box is in the parent's coordinates, so the parent has to do the conversion to
    // window coordinates that a tap needs.
    const engine::Vec2 onButton = lollipop->getParent()->convertToWorldSpace(
        engine::Vec2(button.getMidX(), button.getMidY()));
    ASSERT_TRUE(isLit(onButton)) << "the power-up bar's lollipop lies in the lit square";

    tapOn(findNamed(scene, "pauseButton"));
    // The lit square ends at x = 104, so this point misses it by 36 to the right, at the height of
    // its centre (56 + 30 = 86).
    driver.tap(engine::Vec2(140, 86));
    driver.stepFrames(1);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    EXPECT_EQ(findNamed(scene, "resume"), nullptr) << "the pause button is out of reach";
    EXPECT_EQ(shownTip(), 11);
    driver.tap(onButton);
    EXPECT_EQ(scene->getSelectedPowerUp(), 1) << "the touch presses the button";
    // No settle() comes before this check: pressing a button starts no move, so the next step has
    // to be there straight away.
    EXPECT_EQ(shownTip(), 12) << "and the guide has moved on at the touch";
    EXPECT_TRUE(guideOnScreen());
    EXPECT_TRUE(isLitCell(1, 3));
    EXPECT_FALSE(isLit(onButton));
}

TEST_F(GuideLayerTest, TheBubbleFitsItsTextAndPicture) {
    // Tip 1 has no picture and a short text; tip 4 (level 2) shows the thunder piece.
    ASSERT_NE(playLevel(LevelRow(), levelOneBoard()), nullptr);
    ASSERT_EQ(shownTip(), 1);
    EXPECT_EQ(guide()->getTipPicture(), nullptr);
    EXPECT_EQ(guide()->getTipLabel()->getContentSize().width, 240);
    // The width is the label's 240 plus a margin of 20 on either side; 140 is the least height,
    // which a short text does not exceed.
    EXPECT_EQ(guide()->getBubble()->getContentSize(), engine::Size(280, 140));
    EXPECT_EQ(guide()->getTipLabel()->getPosition(), engine::Vec2(140, 70));

    ASSERT_NE(playLevel(LevelRow(), levelOneBoard(), 2), nullptr);
    ASSERT_EQ(shownTip(), 4);
    engine::Sprite* picture = guide()->getTipPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), guide()->getBubble());
    const float pw = picture->getContentSize().width;
    const float height = guide()->getBubble()->getContentSize().height;
    // The picture takes its own width plus 5 on each side from the label. With a picture 60 wide
    // the label keeps 170 and is centred at x = 105, spanning 20 to 190, and the picture is
    // centred at 280 - 20 - 35 = 225, spanning 195 to 255.
    EXPECT_EQ(guide()->getTipLabel()->getContentSize().width, 240 - (pw + 10));
    EXPECT_GE(height, 140);
    EXPECT_GE(height, picture->getContentSize().height + 40);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(280 - 20 - (pw / 2 + 5), height / 2));
    EXPECT_EQ(guide()->getTipLabel()->getPosition(),
              engine::Vec2((280 - (pw + 10)) / 2, height / 2));
}

// Every tip the table names has its text in both languages, and every lit cell rectangle lies
// on the 9 × 9 board.
TEST(GuideTable, EveryStepHasItsTextsAndStaysOnTheBoard) {
    std::string texts[2];
    for (int k = 0; k < 2; ++k) {
        std::ifstream file(std::string(JELLYRUN_RESOURCE_DIR) + "/share/local/Localized_" +
                           (k == 0 ? "en" : "zh"));
        texts[k].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as an empty string, so stop here instead of reporting
        // each tip as missing.
        ASSERT_FALSE(texts[k].empty());
    }
    for (int level = 1; level <= passmode::kGuideLevels; ++level) {
        for (int index = 0; index < passmode::kGuideSteps; ++index) {
            const char* text = passmode::guides()[level - 1][index];
            // A null entry is an unused slot: a level may have fewer steps than the table has room
            // for, or none.
            if (text == nullptr) {
                continue;
            }
            auto step = passmode::parseGuideStep(text);
            ASSERT_TRUE(step) << text;
            // guideStep takes the level counted from 1, while the table's rows count from 0; both
            // count the step from 0. A slip between the two would show as a different tip here.
            EXPECT_EQ(passmode::guideStep(level, index)->tip, step->tip);
            for (const std::string& language : texts) {
                // The quotes and the equals sign belong to the search, otherwise tip 1 would be
                // found inside "guide_11".
                EXPECT_NE(language.find(formatted("\"guide_%d\" = ", step->tip)), std::string::npos)
                    << "tip " << step->tip;
            }
            if (step->holeMode == passmode::GuideStep::kHoleInCells) {
                EXPECT_GE(step->holeX, 0) << text;
                // The right edge is exclusive: a hole at column 7 with width 2 gives 9 and covers
                // columns 7 and 8, while width 3 gives 10 and fails.
                EXPECT_LE(step->holeX + step->holeWidth, 9) << text;
                EXPECT_LE(step->holeY + step->holeHeight, 9) << text;
            }
        }
    }
    // Lookups without a step come back empty instead of failing: a level without a guide, an index
    // after level 1's third step, a level past the table. A text with too few fields does not
    // parse either.
    EXPECT_FALSE(passmode::guideStep(5, 0));
    EXPECT_FALSE(passmode::guideStep(1, 3));
    EXPECT_FALSE(passmode::guideStep(1006, 0));
    EXPECT_FALSE(passmode::parseGuideStep("1,2,3"));
}

}  // namespace

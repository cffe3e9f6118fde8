/*
 * Checks how the tutorial gives way to dialogs on a running level. SetUp starts level 1 with its
 * first step showing; the tests then open a shop, press the back key or lose the level, and use
 * the dialog's own button. A guide that is merely hidden keeps its step and returns, whereas one
 * ended by the back key stays away. Frames have to be stepped after a dialog is added or closed
 * before its effect is checked.
 */
#include <gtest/gtest.h>

#include "GuideTest.h"
#include "PauseLayer.h"
#include "engine/scene/Scene.h"
#include "passmode/GameFailLayer.h"
#include "passmode/ShopLayer.h"

namespace {

using passmode::GameScene;

// A guided step never keeps the player from a dialog opened over it.
class GuideMendTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // The pair at (3,5)–(4,5) is the one step 1 lights. The pair at (6,1)–(7,1) is playable
        // but unlit, so a tap on it tells whether the guide is filtering touches.
        scene = playLevel(
            LevelRow(), boardOf(quietBoard({{3, 5, '1'}, {4, 5, '1'}, {6, 1, '2'}, {7, 1, '2'}})));
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(guideOnScreen());
        ASSERT_EQ(shownTip(), 1);
    }

    // Looks only at the level's direct children and returns the first match, or null, so the same
    // call proves a dialog open or closed.
    template <typename Dialog>
    static Dialog* openDialog() {
        for (engine::Node* child : level_()->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    GameScene* scene = nullptr;
};

TEST_F(GuideMendTest, TheGuideStepsAsideWhileADialogIsOpenAndComesBackAfter) {
    passmode::ShopLayer* shop = passmode::ShopLayer::getLayer();
    ASSERT_NE(shop, nullptr);
    scene->addChild(shop, GameScene::kDialogZOrder);
    driver.stepFrames(1);
    EXPECT_FALSE(guideOnScreen());
    EXPECT_TRUE(guide()->isActive());
    // The shop's own button is outside the lit pair, and it works.
    tapOn(findNamed(shop, "close"));
    driver.stepFrames(1);
    EXPECT_EQ(openDialog<passmode::ShopLayer>(), nullptr);
    ASSERT_TRUE(guideOnScreen());
    EXPECT_EQ(shownTip(), 1) << "the same step as before";
    tapCell(6, 1);
    EXPECT_EQ(scene->getMovesLeft(), 20) << "the guide filters touches again";
    tapCell(3, 5);
    EXPECT_EQ(scene->getMovesLeft(), 19);
}

TEST_F(GuideMendTest, TheBackKeyEndsTheGuideAndItsPauseDialogCloses) {
    driver.pressBack();
    driver.stepFrames(1);
    EXPECT_FALSE(guideOnScreen());
    EXPECT_FALSE(guide()->isActive());
    PauseLayer* pause = openDialog<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    tapOn(findNamed(pause, "resume"));
    driver.stepFrames(1);
    EXPECT_EQ(openDialog<PauseLayer>(), nullptr);
    EXPECT_FALSE(guideOnScreen()) << "an ended guide stays away";
    tapCell(6, 1);
    EXPECT_EQ(scene->getMovesLeft(), 19) << "any group may be played now";
    ASSERT_TRUE(settle());
    EXPECT_EQ(guide(), nullptr);
}

// Level 1 with two moves: the last guided move brings its tip on together with the lost
// level's dialog, whose buttons work.
TEST_F(GuideMendTest, TheEndDialogOfALostLevelWorksOverATip) {
    LevelRow row;
    // Both moves go to guided steps, so step 3 comes due just as the moves run out.
    row.move = 2;
    row.target = "1,50";
    GameScene* level = playLevel(row, levelOneBoard());
    ASSERT_NE(level, nullptr);
    tapCell(3, 5);
    ASSERT_TRUE(settle());
    tapCell(2, 3);
    passmode::GameFailLayer* fail = nullptr;
    // The dialog appears some time after the last move, so poll frame by frame and give up after
    // 900.
    for (int frame = 0; frame < 900 && fail == nullptr; ++frame) {
        driver.stepFrames(1);
        fail = openDialog<passmode::GameFailLayer>();
    }
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(level->isFinished());
    ASSERT_NE(guide(), nullptr);
    // shownTip() reads the current step whether or not the guide is drawn, which is why it gives 3
    // while guideOnScreen() is false.
    EXPECT_EQ(shownTip(), 3) << "the tip waits behind the dialog";
    EXPECT_FALSE(guideOnScreen());
    tapOn(findNamed(fail, "retry"));
    driver.stepFrames(2);
    EXPECT_EQ(openDialog<passmode::GameFailLayer>(), nullptr) << "the dialog took its button";
}

}  // namespace

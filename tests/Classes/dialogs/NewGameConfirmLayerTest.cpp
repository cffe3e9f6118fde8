/*
 * Tests the question asked before a saved run is thrown away. Each test starts from a stored run
 * with a score, stage and board that all differ from the empty state, so it can tell a discarded
 * run from a kept one. Confirming must clear that record and bring up the classic scene without
 * resuming, while cancelling must leave the record untouched and only close the dialog.
 */
#include "DialogTest.h"
#include "GameData.h"
#include "GameScene.h"
#include "NewGameConfirmLayer.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"

namespace {

class NewGameConfirmLayerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        GameData* record = GameData::getInstance();
        record->setIsGameSaved(true);
        record->setScore(4200);
        record->setStage(3);
        record->setBoard(kBoard);
        engine::UserDefault::getInstance().flush();

        engine::Scene* scene = runPlainScene();
        dialog = NewGameConfirmLayer::getLayer();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use dialog
        // without checking it again.
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 50);
    }

    const std::string kBoard = std::string(200, '0');
    NewGameConfirmLayer* dialog = nullptr;
};

TEST_F(NewGameConfirmLayerTest, AsksInTheDeviceLanguage) {
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "content")->getString(),
              "Start a new game? Your saved run will be lost.");
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "confirm")
                  ->getTitleForState(engine::ControlState::Normal),
              "New game");
}

TEST_F(NewGameConfirmLayerTest, ConfirmingDiscardsTheSavedRunAndStartsTheClassicSceneAfresh) {
    // Kept so that the scene running after the tap can be told from the one the dialog was opened
    // on.
    engine::Scene* before = runningScene();
    tapOn(findNamed(dialog, "confirm"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    GameData* record = GameData::getInstance();
    EXPECT_FALSE(record->isGameSaved());
    EXPECT_EQ(record->getScore(), 0);
    EXPECT_EQ(record->getStage(), 0);
    EXPECT_EQ(record->getBoard(), "");
    EXPECT_EQ(clicksHeard(), 1);

    driver.stepFrames(1);
    ASSERT_NE(runningScene(), before);
    // front() on an empty list is undefined, so the count is asserted first.
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    auto* classic = dynamic_cast<GameScene*>(runningScene()->getChildren().front());
    ASSERT_NE(classic, nullptr);
    EXPECT_FALSE(classic->getIsResume());
    // The running game's globals must start at zero too, not at the stored stage 3 and score 4200.
    EXPECT_EQ(gCurrentStage, 0);
    EXPECT_EQ(gScore, 0);
}

TEST_F(NewGameConfirmLayerTest, CancellingKeepsTheRunAndCloses) {
    tapOn(findNamed(dialog, "cancel"));
    GameData* record = GameData::getInstance();
    EXPECT_TRUE(record->isGameSaved());
    EXPECT_EQ(record->getScore(), 4200);
    EXPECT_EQ(record->getStage(), 3);
    EXPECT_EQ(record->getBoard(), kBoard);
    EXPECT_EQ(findNamed(runningScene(), "cancel"), nullptr);
    EXPECT_EQ(clicksHeard(), 1);
}

}  // namespace

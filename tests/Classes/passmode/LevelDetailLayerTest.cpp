/*
 * Checks the dialog shown before a level: the stage number, the stars and the best score it
 * displays, and where its close and play buttons lead. The first test puts the dialog on a plain
 * scene with a table of its own; the other two reach it from the map by tapping a level's button.
 */
#include "Classes/passmode/LevelMapTest.h"
#include "engine/labels/Label.h"
#include "engine/widgets/ControlButton.h"
#include "passmode/LevelScreens.h"

namespace {

using passmode::LevelDetailLayer;

// A table whose row at position 2 calls itself stage 9, with stars at 100, 200 and 300.
const char* const kTable =
    "<t><r><stageid>0</stageid></r><r><stageid>1</stageid></r>"
    "<r><stageid>9</stageid><move>20</move><onestar>100</onestar><twostar>200</twostar>"
    "<threestar>300</threestar><candy>1,2</candy></r></t>";

class LevelDetailLayerTest : public LevelMapTest {
protected:
    // The best score and the current level go into the record before the dialog is made, so they
    // are there for it to read. The short wait lets it come up before a test looks at it.
    LevelDetailLayer* openDetail(int level, int best) {
        record()->setLevelMaxScore(level, best);
        record()->setCurrentLevel(level);
        LevelDetailLayer* dialog = LevelDetailLayer::getLayer(level);
        EXPECT_NE(dialog, nullptr);
        runningScene()->addChild(dialog);
        driver.stepSeconds(0.4);
        return dialog;
    }

    // The three stars are children tagged 0 to 2, and an earned one is told by its visibility, so
    // hidden stars are still there to be asked.
    static int starsShown(LevelDetailLayer* dialog) {
        engine::Node* stars = findNamed(dialog, "starLayer");
        int shown = 0;
        for (int tag = 0; tag < 3; ++tag) {
            shown += stars->getChildByTag(tag)->isVisible() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(LevelDetailLayerTest, ShowsTheRowsStageIdTheStarsEarnedAndTheBestScore) {
    ASSERT_TRUE(record()->getLevelTable().readText(kTable, "test table"));
    runPlainScene();
    struct Case {
        int best;
        int stars;
    };
    // The scores lie on the limits: 99 is one short of the first star, while exactly 100, 200 and
    // 300 earn one, two and three.
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{200, 2}, Case{300, 3}}) {
        LevelDetailLayer* dialog = openDetail(2, c.best);
        EXPECT_EQ(starsShown(dialog), c.stars) << "best " << c.best;
        EXPECT_EQ(findNamedAs<engine::Label>(dialog, "title")->getString(), "Level 9");
        EXPECT_EQ(findNamedAs<engine::Label>(dialog, "bestScore")->getString(),
                  "Best score: " + std::to_string(c.best));
        // Takes the dialog away so that the next case starts on an empty scene.
        dialog->removeFromParent();
    }
}

TEST_F(LevelDetailLayerTest, CloseRemovesItAndTheMapBelowTakesNoTouchWhileItIsUp) {
    record()->setMaxLevel(3);
    openMap();
    // Buttons are counted from 0 and levels from 1, so this opens level 3, the highest one opened.
    tapButton(2);
    LevelDetailLayer* dialog = detail();
    ASSERT_NE(dialog, nullptr);
    driver.stepSeconds(0.4);
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "play")
                  ->getTitleForState(engine::ControlState::Normal),
              "Play");
    EXPECT_EQ(starsShown(dialog), 0);

    // Level 2's button lies under the dialog's dim, away from its panel.
    driver.tap(engine::Vec2(160, 440));
    driver.stepFrames(1);
    EXPECT_EQ(detail(), dialog) << "no second dialog";
    // Had the tap reached the map, level 2 would have become the current level.
    EXPECT_EQ(record()->getCurrentLevel(), 3);

    tapOn(findNamed(dialog, "close"));
    driver.stepFrames(1);
    EXPECT_EQ(detail(), nullptr);
    tapButton(0);
    EXPECT_NE(detail(), nullptr) << "the map takes touches again";
}

TEST_F(LevelDetailLayerTest, PlayLeavesTheMapForTheLevelScene) {
    engine::RefPtr<engine::Scene> levelScene(engine::Scene::create());
    // Puts an empty scene in place of the real level, so the test can recognise the very scene
    // that play switches to.
    passmode::LevelScreens::setMakers({nullptr, [&levelScene] { return levelScene.get(); }});
    record()->setMaxLevel(2);
    openMap();
    tapButton(1);
    ASSERT_NE(detail(), nullptr);
    driver.stepSeconds(0.4);
    tapOn(findNamed(detail(), "play"));
    driver.stepFrames(1);
    // The maker refers to a local of this test, so the defaults have to be back before that local
    // goes out of scope.
    passmode::LevelScreens::useDefaultMakers();
    EXPECT_EQ(runningScene(), levelScene.get());
    EXPECT_EQ(record()->getCurrentLevel(), 2);
}

}  // namespace

/*
 * Checks where the fail dialog's buttons lead, what the record holds afterwards and what the title
 * says. The record is written first, then the dialog goes on a LevelScreen, a named button is
 * tapped, and the scene on screen a frame later is compared by name. The table's cases do not
 * affect one another, since startAgain rebuilds the game between them.
 */
#include "LevelDialogTest.h"
#include "passmode/GameFailLayer.h"

namespace {

using passmode::GameFailLayer;

class GameFailLayerTest : public LevelDialogTest {
protected:
    GameFailLayer* openAfterLosing(int level, int maxLevel, int lives) {
        record()->setCurrentLevel(level);
        record()->setMaxLevel(maxLevel);
        record()->setLifeCount(lives);
        return openOver(LevelScreen::create(), GameFailLayer::getLayer(), 200);
    }
};

TEST_F(GameFailLayerTest, EachButtonLeadsWhereItSays) {
    struct Case {
        const char* name;
        int lost, maxLevel, lives;
        const char* button;
        const char* screen;
        // The current level can move even when the map opens: from 200 it becomes 201. From 7,
        // with 8 the highest opened and no life left, it stays 7.
        int currentAfter;
    };
    const Case cases[] = {
        {"retry with a life", 8, 8, 2, "retry", "level 8", 8},
        {"retry with no life", 8, 8, 0, "retry", "level map", 8},
        {"retry an older level with no life", 3, 8, 0, "retry", "level map", 3},
        {"next after level 199", 199, 199, 4, "nextLevel", "level 200", 200},
        {"next after level 200", 200, 200, 4, "nextLevel", "level map", 201},
        {"next past the highest opened level", 8, 8, 0, "nextLevel", "level 9", 9},
        // The lives check of the win dialog's next level: no level starts without a life.
        {"next into the highest opened level with no life", 7, 8, 0, "nextLevel", "level map", 7},
        {"next into the highest opened level with a life", 7, 8, 1, "nextLevel", "level 8", 8},
        {"back to the map", 8, 8, 2, "map", "level map", 8},
    };
    for (const Case& c : cases) {
        GameFailLayer* dialog = openAfterLosing(c.lost, c.maxLevel, c.lives);
        press(dialog, c.button);
        EXPECT_EQ(screenAfterAFrame(), c.screen) << c.name;
        EXPECT_EQ(record()->getCurrentLevel(), c.currentAfter) << c.name;
        // Neither the highest opened level nor the lives change in these cases: next from level 8
        // with maximum 8 plays level 9 while the maximum stays 8.
        EXPECT_EQ(record()->getMaxLevel(), c.maxLevel) << c.name;
        EXPECT_EQ(record()->getLifeCount(), c.lives) << c.name;
        EXPECT_EQ(clicksHeard(), 1) << c.name;
        startAgain();
    }
}

TEST_F(GameFailLayerTest, ShowsWhichLevelWasLost) {
    GameFailLayer* dialog = openAfterLosing(42, 50, 3);
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "title")->getString(), "Level 42 failed");
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "retry")
                  ->getTitleForState(engine::ControlState::Normal),
              "Retry");
}

}  // namespace

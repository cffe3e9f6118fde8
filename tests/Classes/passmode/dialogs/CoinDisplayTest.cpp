/*
 * Checks which coin counters follow the saved balance: `refreshAbove` updates the displays among a
 * node's ancestors, and `refreshRunningScene` reaches those anywhere in the running scene.
 */
#include "LevelDialogTest.h"

namespace {

class CoinDisplayTest : public LevelDialogTest {};

TEST_F(CoinDisplayTest, ADialogRefreshesEveryCoinDisplayAboveItAndNoneBesideIt) {
    engine::Scene* scene = runPlainScene();
    CoinScreen* map = CoinScreen::create();
    LevelScreen* level = LevelScreen::create();
    CoinScreen* beside = CoinScreen::create();
    scene->addChild(map);
    map->addChild(level);
    scene->addChild(beside);
    engine::Node* dialog = engine::Node::create();
    engine::Node* part = engine::Node::create();
    level->addChild(dialog);
    dialog->addChild(part);

    record()->setCoinsCount(42);
    // The start is two levels below the nearest display, so the walk has to pass through plain
    // nodes and go on to `map` after finding `level`.
    CoinDisplay::refreshAbove(part);
    EXPECT_EQ(level->coinsShown, 42);
    EXPECT_EQ(map->coinsShown, 42);
    EXPECT_EQ(beside->coinsShown, -1) << "a screen the dialog is not on is left alone";

    // Null is accepted as a start. Starting at `map` must not spill over to its sibling, which
    // keeps its initial -1.
    CoinDisplay::refreshAbove(nullptr);
    CoinDisplay::refreshAbove(map);
    EXPECT_EQ(beside->coinsShown, -1);
}

TEST_F(CoinDisplayTest, CoinsFromOutsideAnyScreenShowOnEveryDisplayOfTheRunningScene) {
    engine::Scene* scene = runPlainScene();
    CoinScreen* map = CoinScreen::create();
    LevelScreen* level = LevelScreen::create();
    scene->addChild(map);
    map->addChild(engine::Node::create());
    // The plain node in between makes the search descend through nodes that are not displays
    // themselves.
    map->getChildren().front()->addChild(level);
    record()->setCoinsCount(7);
    CoinDisplay::refreshRunningScene();
    EXPECT_EQ(map->coinsShown, 7);
    EXPECT_EQ(level->coinsShown, 7);
}

}  // namespace

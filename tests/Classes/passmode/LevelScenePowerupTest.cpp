/*
 * Plays levels through their own nodes to check the power-up bar: which buttons are locked, what a
 * press arms, and what the next tap on the board does and costs. A test opens a level, presses a
 * bar button, taps a cell, then compares the scene's state with the player's record, the labels
 * and the analytics events. The helpers go through level_(), so a level has to be running before
 * they are used. Arming and using are separate steps: the press selects a power-up, and the stock
 * drops when a cell accepts it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GetJarsFreeLayer.h"
#include "LevelSceneTest.h"
#include "engine/widgets/Control.h"
#include "passmode/CandyTypes.h"
#include "passmode/ShopLayer.h"

namespace {

using passmode::Candy;
using passmode::GameScene;

constexpr int kLollipop = 1;
constexpr int kThunder = 2;
constexpr int kBomb = 3;
constexpr int kColourful = 4;

class LevelScenePowerupTest : public LevelSceneTest {
protected:
    // The button node and the control inside it are two nodes: the control is the child whose tag
    // equals the power-up's number. Gives null if the button is missing, or if that child is
    // missing or no Control.
    engine::Control* control(int number) {
        engine::Node* button = level_()->powerUpButton(number);
        return button != nullptr ? dynamic_cast<engine::Control*>(button->getChildByTag(number))
                                 : nullptr;
    }

    void press(int number) { tapOn(control(number)); }

    // Reads the selected look of the control, which is separate from the scene's
    // getSelectedPowerUp(), so tests check both. It needs an existing button, since the result of
    // control() is used without a null check.
    bool looksArmed(int number) { return control(number)->isSelected(); }

    // The "type" of every "click_prop" event so far.
    std::vector<std::string> clickedProps() const {
        std::vector<std::string> types;
        // Other events are recorded too, so the kind and the name are both matched before "type"
        // is read. The order of the presses is kept, which lets tests compare whole lists.
        for (const engine::AnalyticsRecord& event : analytics.recordedEvents()) {
            if (event.kind == engine::AnalyticsRecord::Kind::Event && event.name == "click_prop") {
                types.push_back(event.parameters.at("type"));
            }
        }
        return types;
    }

    // The label's text is read whether or not the label is visible, so this works for a locked
    // power-up too.
    std::string stockShown(int number) {
        return text(level_()->powerUpButton(number)->getChildByTag(GameScene::kPowerUpStockTag));
    }

    // A level where every power-up is open, on a quiet board with `special` cells.
    GameScene* playOpenLevel(const std::vector<Cell>& special, LevelRow row = LevelRow()) {
        // Level 23 is where the fourth power-up opens, as the cases of the next test show; at 22
        // just three are open.
        return playLevel(row, boardOf(quietBoard(special)), 23);
    }
};

TEST_F(LevelScenePowerupTest, EachPowerUpLooksLockedUntilItsLevel) {
    struct Case {
        int level;
        int open;  // power-ups 1 … open are open
    };
    // Set once for the seven levels: nothing in the loop spends stock or coins, so both labels
    // must show the same numbers each time.
    record()->setPowerUpCount(kBomb, 7);
    record()->setCoinsCount(12);
    // Levels 7 and 8, 11 and 12, and 22 and 23 sit on both sides of an opening. At level 11, for
    // example, open is 1, so number 1 is unlocked and 2, 3 and 4 are locked.
    for (const Case& c : {Case{7, 0}, Case{8, 1}, Case{11, 1}, Case{12, 2}, Case{16, 3},
                          Case{22, 3}, Case{23, 4}}) {
        GameScene* scene = openLevel(LevelRow(), boardOf(quietBoard()), c.level);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(stockShown(kBomb), "7") << "the stocks show from the start";
        EXPECT_EQ(text(findNamed(scene, "lbCoins")), "12") << "and the balance";
        for (int number = 1; number <= 4; ++number) {
            engine::Node* button = scene->powerUpButton(number);
            ASSERT_NE(button, nullptr);
            const bool locked = number > c.open;
            EXPECT_EQ(button->getChildByTag(GameScene::kPowerUpLockTag)->isVisible(), locked)
                << "level " << c.level << ", power-up " << number;
            // The badge and the stock label show exactly when the lock does not, hence EXPECT_NE
            // against locked.
            EXPECT_NE(button->getChildByTag(GameScene::kPowerUpBadgeTag)->isVisible(), locked);
            EXPECT_NE(button->getChildByTag(GameScene::kPowerUpStockTag)->isVisible(), locked);
            EXPECT_EQ(scene->isPowerUpOpen(number), !locked);
        }
    }
}

TEST_F(LevelScenePowerupTest, ALockedPowerUpOnlyRefreshesTheStocksWhileAnOpenOneArms) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()), 10);
    ASSERT_NE(scene, nullptr);
    // Changed after the level was opened, so the label can show 7 only if the press itself
    // refreshed it.
    record()->setPowerUpCount(kThunder, 7);
    press(kThunder);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0) << "thunder opens at level 12";
    EXPECT_EQ(stockShown(kThunder), "7") << "the press still refreshes the stocks";
    // The locked button still clicks, but leaves no analytics event and opens no shop.
    EXPECT_EQ(clicksHeard(), 1);
    EXPECT_TRUE(clickedProps().empty());
    EXPECT_EQ(dialogOver<passmode::ShopLayer>(level_()), nullptr);

    press(kLollipop);
    EXPECT_EQ(scene->getSelectedPowerUp(), kLollipop);
    EXPECT_TRUE(looksArmed(kLollipop));
    // The lollipop is reported as "hammer". The list has one entry because the locked press before
    // it added none.
    EXPECT_EQ(clickedProps(), std::vector<std::string>{"hammer"});
}

TEST_F(LevelScenePowerupTest, WithNoStockTheShopOpensAndNothingIsArmed) {
    GameScene* scene = playOpenLevel({});
    ASSERT_NE(scene, nullptr);
    // Emptied after the level has opened, so the press has to go by the record's present count.
    record()->setPowerUpCount(kBomb, 0);
    press(kBomb);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    EXPECT_FALSE(looksArmed(kBomb));
    passmode::ShopLayer* shop = dialogOver<passmode::ShopLayer>(level_());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), GameScene::kDialogZOrder);
    // The event is recorded for a press that ends in the shop, not just for one that arms.
    EXPECT_EQ(clickedProps(), std::vector<std::string>{"bomb"});
}

TEST_F(LevelScenePowerupTest, TheBarTakesNoPressBeforeTheIntroBannerHasGone) {
    // openLevel returns with the intro still to come, while playLevel waits until the level can be
    // played. Using playLevel here would defeat the test.
    GameScene* scene = openLevel(LevelRow(), boardOf(quietBoard()), 23);
    ASSERT_NE(scene, nullptr);
    press(kLollipop);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    // Not even the click is heard, unlike a press on a locked button during play.
    EXPECT_EQ(clicksHeard(), 0);
    EXPECT_TRUE(clickedProps().empty());
}

TEST_F(LevelScenePowerupTest, ThunderArmedWaitsPastALockedCandyForAPlainOne) {
    LevelMapDrawing drawing = boardOf(quietBoard({{2, 2, '1'}, {5, 5, '3'}}));
    // The drawings list rows from the top, so index 6 is row 8 - 6 = 2, and the third character is
    // column 2: the ice lands on the '1' at (2, 2).
    drawing.ice = {"", "", "", "", "", "", "  I"};
    GameScene* scene = playLevel(LevelRow(), drawing, 23);
    ASSERT_NE(scene, nullptr);
    record()->setPowerUpCount(kThunder, 2);
    press(kThunder);
    ASSERT_EQ(scene->getSelectedPowerUp(), kThunder);
    EXPECT_EQ(record()->getPowerUpCount(kThunder), 2) << "arming spends nothing";

    ASSERT_EQ(scene->candyAt(2, 2)->getState(), passmode::kStateLocked);
    // The refused tap must leave four things as they were: the candy, the armed power-up, the
    // stock and the moves.
    tapCell(2, 2);
    EXPECT_EQ(scene->candyAt(2, 2)->getType(), 1) << "a locked candy does not take it";
    EXPECT_EQ(scene->getSelectedPowerUp(), kThunder);
    EXPECT_EQ(record()->getPowerUpCount(kThunder), 2);
    EXPECT_EQ(scene->getMovesLeft(), 20) << "and the touch is no tap";

    // Kept to show that the same object changes its type; a replacement would have a different
    // address.
    Candy* candy = scene->candyAt(5, 5);
    tapCell(5, 5);
    EXPECT_EQ(scene->candyAt(5, 5), candy) << "the candy itself changes";
    EXPECT_EQ(candy->getType(), passmode::kThunderPiece);
    // The scene's candy and the board's own piece are separate records of the cell, and both must
    // agree after the change.
    EXPECT_EQ(scene->getBoard().pieceAt(5, 5).type, passmode::kThunderPiece);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    EXPECT_FALSE(looksArmed(kThunder));
    EXPECT_EQ(record()->getPowerUpCount(kThunder), 1) << "spent on use";
    EXPECT_EQ(stockShown(kThunder), "1");
    EXPECT_EQ(scene->getMovesLeft(), 20) << "no move spent";
    EXPECT_EQ(scene->getPropsUsed(), 100);
}

TEST_F(LevelScenePowerupTest, EachPowerPieceUpTurnsAPlainCandyIntoItsPiece) {
    struct Case {
        int number;
        int piece;
        // What one use adds to getPropsUsed().
        int weight;
    };
    for (const Case& c :
         {Case{kThunder, passmode::kThunderPiece, 100}, Case{kBomb, passmode::kBombPiece, 1000},
          Case{kColourful, passmode::kColourPiece, 10000}}) {
        GameScene* scene = playOpenLevel({});
        ASSERT_NE(scene, nullptr);
        // Read before the press, so that the check below covers arming and use together: one unit
        // for both.
        const int stock = record()->getPowerUpCount(c.number);
        press(c.number);
        tapCell(4, 4);
        EXPECT_EQ(scene->candyAt(4, 4)->getType(), c.piece) << c.number;
        EXPECT_EQ(record()->getPowerUpCount(c.number), stock - 1);
        // A fresh level runs in each round, so the count starts again at zero: the bomb's round
        // expects 1000, not 1100.
        EXPECT_EQ(scene->getPropsUsed(), c.weight);
        // The new piece is played as any other: a pair next to it sets it off later.
        EXPECT_FALSE(scene->candyAt(4, 4)->isFalling());
    }
}

TEST_F(LevelScenePowerupTest, APowerPieceMadeInAGroupOfFiveTakesItsHintsAway) {
    std::vector<Cell> five;
    for (int x = 0; x < 5; ++x) {
        five.push_back({x, 4, '1'});
    }
    GameScene* scene = playOpenLevel(five);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->candyAt(2, 4)->getPowerHintIcon(), nullptr) << "a group of five shows one";
    press(kBomb);
    // The bomb goes in the middle of the row, which leaves the pairs at columns 0 and 1 and at
    // columns 3 and 4. Neither is a group of five any more, so the hints must go from the four
    // remaining candies too.
    tapCell(2, 4);
    ASSERT_EQ(scene->candyAt(2, 4)->getType(), passmode::kBombPiece);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(scene->candyAt(x, 4)->getPowerHintIcon(), nullptr) << x;
    }
}

TEST_F(LevelScenePowerupTest, PuttingAPowerUpAwayOrArmingAnotherKeepsEveryStock) {
    GameScene* scene = playOpenLevel({{6, 6, '2'}});
    ASSERT_NE(scene, nullptr);
    for (int number = 1; number <= 4; ++number) {
        // With one of each in stock, a unit wrongly spent on arming would show at once as 0.
        record()->setPowerUpCount(number, 1);
    }
    press(kThunder);
    press(kThunder);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0) << "pressed again, it is put away";
    EXPECT_FALSE(looksArmed(kThunder));

    press(kLollipop);
    // Pressing another button moves the selection over without a press to put the first one away.
    press(kBomb);
    EXPECT_EQ(scene->getSelectedPowerUp(), kBomb);
    EXPECT_FALSE(looksArmed(kLollipop));
    EXPECT_TRUE(looksArmed(kBomb));
    for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(record()->getPowerUpCount(number), 1) << number;
    }

    tapCell(6, 6);
    EXPECT_EQ(scene->candyAt(6, 6)->getType(), passmode::kBombPiece);
    EXPECT_EQ(record()->getPowerUpCount(kBomb), 0);
    EXPECT_EQ(record()->getPowerUpCount(kLollipop), 1) << "the one put away is still there";
    EXPECT_EQ(scene->getPropsUsed(), 1000) << "only what was used counts";
    // Each press is reported, including the second thunder press that put it away. The list
    // therefore tells of presses, not of uses.
    EXPECT_EQ(clickedProps(), (std::vector<std::string>{"thunder", "thunder", "hammer", "bomb"}));
}

TEST_F(LevelScenePowerupTest, TheLollipopRemovesOnePieceWithoutAMoveAndTheBoardRefills) {
    LevelRow row;
    // Targets are pairs of type and count: one piece of type 2, the candy placed at (3, 3).
    row.target = "2,1";
    GameScene* scene = playOpenLevel({{3, 3, '2'}}, row);
    ASSERT_NE(scene, nullptr);
    const int stock = record()->getPowerUpCount(kLollipop);
    // Compared by address after the tap and not dereferenced, as the removed candy may no longer
    // be there.
    Candy* target = scene->candyAt(3, 3);
    press(kLollipop);
    tapCell(3, 3);
    EXPECT_NE(scene->candyAt(3, 3), target);
    EXPECT_EQ(slotText(0), "1/1") << "a candy of a target's colour counts";
    int flying = 0;
    // A collected candy is moving in the score layer at this point, so this has to be counted
    // before settle().
    for (engine::Node* child : scene->getScoreLayer()->getChildren()) {
        flying += dynamic_cast<Candy*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(flying, 1) << "and flies to its slot";
    EXPECT_EQ(scene->getMovesLeft(), 20);
    EXPECT_EQ(scene->getScore(), 0) << "the lollipop scores nothing";
    EXPECT_FALSE(scene->isLevelStarted()) << "no move was made";
    EXPECT_EQ(record()->getPowerUpCount(kLollipop), stock - 1);
    EXPECT_EQ(scene->getPropsUsed(), 1);
    ASSERT_TRUE(settle());
    ASSERT_NE(scene->candyAt(3, 3), nullptr) << "the column closed up and refilled";
    // Coming to rest after the lollipop counts as an ended move, although getMovesLeft() stayed at
    // 20 and the level was not marked as started.
    EXPECT_EQ(scene->getMovesEnded(), 1);
}

TEST_F(LevelScenePowerupTest, TheLollipopPeelsOneLayerAndLeavesFruitsAndCakesAlone) {
    LevelMapDrawing drawing = boardOf(quietBoard());
    // A three-layer block at (2, 4), a fruit at (5, 4), a cake at (7, 4).
    drawing.block = {"", "", "", "", "  M  F C"};
    GameScene* scene = playLevel(LevelRow(), drawing, 23);
    ASSERT_NE(scene, nullptr);
    const int stock = record()->getPowerUpCount(kLollipop);
    press(kLollipop);
    // The refused pieces come first, on a single press: the block below is then hit by the same
    // arming, which shows that it survived both taps.
    for (int x : {5, 7}) {
        const int type = scene->candyAt(x, 4)->getType();
        tapCell(x, 4);
        EXPECT_EQ(scene->candyAt(x, 4)->getType(), type) << x;
        EXPECT_EQ(scene->getSelectedPowerUp(), kLollipop) << "still armed";
    }
    EXPECT_EQ(record()->getPowerUpCount(kLollipop), stock);
    tapCell(2, 4);
    // One use takes off one layer, from three to two, and leaves the block in its cell.
    EXPECT_EQ(scene->candyAt(2, 4)->getType(), passmode::kBlockTwoLayers);
    EXPECT_EQ(record()->getPowerUpCount(kLollipop), stock - 1);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
}

TEST_F(LevelScenePowerupTest, APowerUpWaitsForAPieceThatHasComeToRest) {
    GameScene* scene = playOpenLevel({{4, 0, '1'}, {4, 1, '1'}});
    ASSERT_NE(scene, nullptr);
    const int stock = record()->getPowerUpCount(kLollipop);
    // No settle() may follow this tap. It clears the pair at the bottom of column 4, and the test
    // needs the piece that drops into (4, 0) to be still on its way.
    tapCell(4, 0);
    ASSERT_TRUE(scene->candyAt(4, 0)->isFalling());
    press(kLollipop);
    tapCell(4, 0);
    // The press itself is accepted while pieces fall; it is the falling piece that refuses.
    EXPECT_EQ(scene->getSelectedPowerUp(), kLollipop) << "a falling piece takes nothing";
    EXPECT_EQ(record()->getPowerUpCount(kLollipop), stock);
}

TEST_F(LevelScenePowerupTest, TheCoinsButtonOpensTheFreeCoinOffers) {
    GameScene* scene = playOpenLevel({});
    ASSERT_NE(scene, nullptr);
    tapOn(findNamed(scene, "coinsButton"));
    // The dialog is looked for one frame after the tap.
    driver.stepFrames(1);
    EXPECT_NE(dialogOver<GetJarsFreeLayer>(level_()), nullptr);
    // The coins button reports through the same "click_prop" event as the power-ups.
    EXPECT_EQ(clickedProps(), std::vector<std::string>{"coins"});
    EXPECT_EQ(clicksHeard(), 1);
}

}  // namespace

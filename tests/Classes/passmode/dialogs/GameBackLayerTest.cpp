/*
 * Tests a dialog with two uses: an offer of more moves when a level runs out of them, and a
 * confirmation before quitting. The kind passed to `getLayer` decides the headline, whether the
 * price shows and what the shared buttons do. `LevelScreen` stands under the dialog and records
 * requests in `asked`, so the tests can see what the level would be told. Coins, analytics events
 * and the screen shown afterwards are checked alongside.
 */
#include "GetJarsFreeLayer.h"
#include "LevelDialogTest.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/GameBackLayer.h"
#include "passmode/LevelState.h"

namespace {

using passmode::GameBackLayer;

class GameBackLayerTest : public LevelDialogTest {
protected:
    // Opens the dialog with no level state, which the button tests do not need.
    GameBackLayer* openOverLevel(int kind, int coins) {
        record()->setCoinsCount(coins);
        level = LevelScreen::create();
        return openOver(level, GameBackLayer::getLayer(kind, nullptr), 0);
    }

    bool isOpen(GameBackLayer* dialog) const { return dialog->getParent() == level; }

    // Looks the frame up by name in the shared cache and compares it with the one the headline
    // sprite displays.
    bool headlineIs(GameBackLayer* dialog, const char* frame) {
        return findNamedAs<engine::Sprite>(dialog, "headline")
            ->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
    }

    LevelScreen* level = nullptr;
};

using Asked = std::vector<std::string>;
using Types = std::vector<std::string>;

TEST_F(GameBackLayerTest, EachKindShowsItsHeadlineAndOnlyTheOfferShowsItsPrice) {
    GameBackLayer* offer = openOverLevel(GameBackLayer::kKindOutOfMoves, 10);
    EXPECT_TRUE(headlineIs(offer, "text/text_no_moves.png"));
    EXPECT_TRUE(findNamed(offer, "price")->isVisible());
    startAgain();
    GameBackLayer* quit = openOverLevel(GameBackLayer::kKindQuit, 10);
    EXPECT_TRUE(headlineIs(quit, "text/text_sure_quit.png"));
    EXPECT_FALSE(findNamed(quit, "price")->isVisible());
    EXPECT_EQ(findNamedAs<engine::ControlButton>(quit, "giveUp")
                  ->getTitleForState(engine::ControlState::Normal),
              "Give up");
}

TEST_F(GameBackLayerTest, KeepsTheKindAndTheLevelsStateItWasGiven) {
    passmode::LevelState state;
    state.score = 1234;
    // This dialog is not added to any scene, so the `RefPtr` is what keeps it alive during the
    // checks.
    engine::RefPtr<GameBackLayer> dialog(
        GameBackLayer::getLayer(GameBackLayer::kKindOutOfMoves, &state));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind, GameBackLayer::kKindOutOfMoves);
    // The dialog holds the caller's pointer itself, not a copy, so the state has to outlive any
    // use the dialog makes of it.
    EXPECT_EQ(dialog->levelState, &state);
    EXPECT_EQ(state.score, 1234) << "the dialog only keeps it";
}

TEST_F(GameBackLayerTest, FiveMoreMovesForThreeCoins) {
    // Exactly the price: 3 coins must be enough and leave 0.
    GameBackLayer* dialog = openOverLevel(GameBackLayer::kKindOutOfMoves, 3);
    press(dialog, "continue");
    EXPECT_EQ(level->asked, Asked{"addStep 5"});
    EXPECT_EQ(record()->getCoinsCount(), 0);
    EXPECT_EQ(level->coinsShown, 0) << "the level's coin label shows the price paid at once";
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(eventTypes("add_five_step"), Types{"confirm_yes"});
}

TEST_F(GameBackLayerTest, TooFewCoinsHandOverToTheFreeCoinsDialogAndTheOfferStays) {
    // One coin short: the level is asked for nothing, and the offer stays open beneath the
    // free-coins dialog so that it can be tried again.
    GameBackLayer* dialog = openOverLevel(GameBackLayer::kKindOutOfMoves, 2);
    press(dialog, "continue");
    EXPECT_TRUE(level->asked.empty());
    EXPECT_EQ(record()->getCoinsCount(), 2);
    EXPECT_TRUE(isOpen(dialog));
    EXPECT_TRUE(hasChildOfKind<GetJarsFreeLayer>(level));
    EXPECT_EQ(eventTypes("add_five_step"), Types{"confirm_no"});
}

TEST_F(GameBackLayerTest, TheOfferAwayFromALevelChargesNothingAndCloses) {
    record()->setCoinsCount(10);
    // A `CoinScreen` is no level and cannot take the extra moves. The 10 coins would cover the
    // price, so leaving them untouched shows that a level must be found before any payment.
    CoinScreen* screen = CoinScreen::create();
    GameBackLayer* dialog =
        openOver(screen, GameBackLayer::getLayer(GameBackLayer::kKindOutOfMoves, nullptr), 0);
    press(dialog, "continue");
    EXPECT_EQ(record()->getCoinsCount(), 10);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(eventTypes("add_five_step"), Types{"confirm_no"});
}

TEST_F(GameBackLayerTest, GivingUpEndsTheLevelAsLostAndOnlyTheOfferReportsIt) {
    struct Case {
        int kind;
        Types events;
    };
    // Both kinds end the level the same way; they differ in the event, since "cancel" belongs to
    // the offer alone.
    for (const Case& c :
         {Case{GameBackLayer::kKindOutOfMoves, {"cancel"}}, Case{GameBackLayer::kKindQuit, {}}}) {
        GameBackLayer* dialog = openOverLevel(c.kind, 10);
        press(dialog, "giveUp");
        EXPECT_EQ(level->asked, Asked{"showFinishBar false"}) << c.kind;
        EXPECT_FALSE(isOpen(dialog)) << c.kind;
        EXPECT_EQ(eventTypes("add_five_step"), c.events) << c.kind;
        EXPECT_EQ(record()->getCoinsCount(), 10) << c.kind;
        // `level->asked` and the events are compared as whole lists, so the second kind must not
        // inherit entries from the first.
        startAgain();
    }
}

TEST_F(GameBackLayerTest, TheQuitConfirmationsOtherButtonsOnlyClose) {
    // "continue" is the button that buys moves in the offer. Here it has to act like "close" and
    // leave coins and events untouched.
    for (const char* button : {"close", "continue"}) {
        GameBackLayer* dialog = openOverLevel(GameBackLayer::kKindQuit, 10);
        press(dialog, button);
        EXPECT_FALSE(isOpen(dialog)) << button;
        EXPECT_TRUE(level->asked.empty()) << button;
        EXPECT_EQ(screenAfterAFrame(), "") << button << ": play goes on in the same scene";
        EXPECT_TRUE(eventNames().empty()) << button;
        EXPECT_EQ(record()->getCoinsCount(), 10) << button;
        startAgain();
    }
}

TEST_F(GameBackLayerTest, ClosingTheOfferLeavesForTheMap) {
    GameBackLayer* dialog = openOverLevel(GameBackLayer::kKindOutOfMoves, 10);
    // The same button has a different effect for each kind: closing the offer goes to the map
    // without asking the level for anything, while closing the quit confirmation returns to play.
    press(dialog, "close");
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(screenAfterAFrame(), "level map");
    EXPECT_TRUE(level->asked.empty());
}

TEST_F(GameBackLayerTest, NoTapReachesTheBoardWhileTheDialogAsks) {
    // The board listens at a fixed priority below the dialogs, as the level scene's does.
    int boardTouches = 0;
    auto* board = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, as a real board would; the counter shows whether the touch
    // got this far.
    board->onTouchBegan = [&boardTouches](engine::Touch*, engine::Event*) {
        ++boardTouches;
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(board,
                                                                                           1);
    GameBackLayer* dialog = openOverLevel(GameBackLayer::kKindQuit, 10);
    driver.tap(engine::Vec2(20, 20));
    driver.tap(engine::Vec2(160, 240));
    EXPECT_EQ(boardTouches, 0);
    // Once the dialog is gone, the spot tapped before reaches the board. This proves that the zero
    // above came from the dialog and not from a listener that never fires.
    press(dialog, "close");
    driver.tap(engine::Vec2(20, 20));
    EXPECT_EQ(boardTouches, 1);
    // The callback holds a reference to the local `boardTouches`, so the listener must be removed
    // before the test returns, or a later tap would write to a dead variable.
    engine::Director::getInstance().getEventDispatcher().removeEventListener(board);
}

}  // namespace

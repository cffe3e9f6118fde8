/*
 * Drives the dialog that sells lives for coins, pressing its buttons and checking the record, the
 * counter on the screen beneath, the reported events and the click sounds. Each test opens it
 * through `openWith`, which prepares the record and puts the dialog on a `CoinScreen`. One life
 * costs 5 coins and a full refill 20, however many lives are missing. A purchase the balance
 * cannot cover opens `GetJarsFreeLayer` on the same screen.
 */
#include "GetJarsFreeLayer.h"
#include "LevelDialogTest.h"
#include "passmode/AddHeartLayer.h"

namespace {

using passmode::AddHeartLayer;

class AddHeartLayerTest : public LevelDialogTest {
protected:
    // The dialog over a map that shows the balance, with `lives` and `coins` in the record.
    AddHeartLayer* openWith(int lives, int coins) {
        // The record is filled before the dialog is created, so the offers start out from these
        // lives and coins.
        record()->setLifeCount(lives);
        record()->setCoinsCount(coins);
        map = CoinScreen::create();
        return openOver(map, AddHeartLayer::getLayer(), 50);
    }

    bool offerEnabled(AddHeartLayer* dialog, const char* name) {
        auto* offer = findNamedAs<engine::ControlButton>(dialog, name);
        EXPECT_NE(offer, nullptr) << name;
        // A missing button fails the expectation above and then counts as disabled, which avoids a
        // null dereference.
        return offer != nullptr && offer->isEnabled();
    }

    bool isOpen(AddHeartLayer* dialog) const { return dialog->getParent() == map; }

    CoinScreen* map = nullptr;
};

TEST_F(AddHeartLayerTest, EachOfferSellsWhatItSaysAndTheMapShowsTheBalanceAtOnce) {
    struct Case {
        const char* name;
        int lives, coins;
        const char* offer;
        int livesAfter, coinsAfter;
        bool staysOpen;
        bool offersEnabledAfter;
        const char* eventType;
    };
    // A single life keeps the dialog open; when it raises 5 to 6, both offers switch off. A full
    // refill closes the dialog, and at 4 lives it still costs 20: 31 coins become 11.
    const Case cases[] = {
        {"one life filling the stock", 5, 5, "oneLife", 6, 0, true, false, "one"},
        {"one life of several", 2, 12, "oneLife", 3, 7, true, true, "one"},
        {"full lives from none", 0, 20, "fullLives", 6, 0, false, false, "full"},
        {"full lives with coins to spare", 4, 31, "fullLives", 6, 11, false, false, "full"},
    };
    for (const Case& c : cases) {
        AddHeartLayer* dialog = openWith(c.lives, c.coins);
        press(dialog, c.offer);
        EXPECT_EQ(record()->getLifeCount(), c.livesAfter) << c.name;
        EXPECT_EQ(record()->getCoinsCount(), c.coinsAfter) << c.name;
        EXPECT_EQ(map->coinsShown, c.coinsAfter) << c.name << ": the map's counter";
        EXPECT_EQ(isOpen(dialog), c.staysOpen) << c.name;
        // Only a dialog that is still open has its offers checked.
        if (c.staysOpen) {
            EXPECT_EQ(offerEnabled(dialog, "oneLife"), c.offersEnabledAfter) << c.name;
            EXPECT_EQ(offerEnabled(dialog, "fullLives"), c.offersEnabledAfter) << c.name;
        }
        EXPECT_EQ(eventTypes("add_heart"), std::vector<std::string>{c.eventType}) << c.name;
        EXPECT_FALSE(hasChildOfKind<GetJarsFreeLayer>(map)) << c.name;
        EXPECT_EQ(clicksHeard(), 1) << c.name;
        // The event list and click count are compared exactly, so every case needs a fresh start.
        startAgain();
    }
}

TEST_F(AddHeartLayerTest, AFullRefillLeavesTheLifeTimestampAsItWas) {
    // Dropping from the full stock stamps the time. `openWith` then writes 0 over 0, which leaves
    // the stamp alone, so any later change would come from the refill.
    record()->setLifeCount(0);
    const int stamp = record()->getLifeShortageTime();
    AddHeartLayer* dialog = openWith(0, 20);
    press(dialog, "fullLives");
    EXPECT_EQ(record()->getLifeCount(), 6);
    EXPECT_EQ(record()->getLifeShortageTime(), stamp);
}

TEST_F(AddHeartLayerTest, TooFewCoinsHandOverToTheFreeCoinsDialogAndChargeNothing) {
    // 19 is one coin short of the full refill.
    AddHeartLayer* dialog = openWith(0, 19);
    press(dialog, "fullLives");
    EXPECT_EQ(record()->getLifeCount(), 0);
    EXPECT_EQ(record()->getCoinsCount(), 19);
    EXPECT_TRUE(hasChildOfKind<GetJarsFreeLayer>(map)) << "the no-coins dialog hands over at once";
    EXPECT_TRUE(isOpen(dialog));
    // The event is reported for the attempt, even though nothing was bought.
    EXPECT_EQ(eventTypes("add_heart"), std::vector<std::string>{"full"});

    // One life is still within reach once the free-coins dialog is closed.
    press(childOfKind<GetJarsFreeLayer>(map), "close");
    // The first dialog stayed open beneath, so it can still sell: 19 - 5 leaves 14.
    press(dialog, "oneLife");
    EXPECT_EQ(record()->getLifeCount(), 1);
    EXPECT_EQ(record()->getCoinsCount(), 14);
    EXPECT_EQ(map->coinsShown, 14);
}

TEST_F(AddHeartLayerTest, WithFullLivesBothOffersAreOffFromTheStartAndTapsOnThemDoNothing) {
    // With 100 coins both offers are affordable, so it is the full stock that disables them.
    AddHeartLayer* dialog = openWith(6, 100);
    EXPECT_FALSE(offerEnabled(dialog, "oneLife"));
    EXPECT_FALSE(offerEnabled(dialog, "fullLives"));
    press(dialog, "oneLife");
    press(dialog, "fullLives");
    EXPECT_EQ(record()->getCoinsCount(), 100);
    EXPECT_TRUE(isOpen(dialog));
    EXPECT_EQ(clicksHeard(), 0);
    EXPECT_TRUE(eventTypes("add_heart").empty());
}

TEST_F(AddHeartLayerTest, OpensWithItsTextsAndClosesByItsCloseButton) {
    AddHeartLayer* dialog = openWith(3, 0);
    EXPECT_EQ(findNamedAs<engine::Label>(dialog, "info")->getString(),
              LocalizedString("heart_info", nullptr));
    EXPECT_EQ(findNamedAs<engine::ControlButton>(dialog, "oneLife")
                  ->getTitleForState(engine::ControlState::Normal),
              "1 life: 5 coins");
    // There are no coins, yet the offer is enabled: being short of money is dealt with on the
    // press, not by greying out the button.
    EXPECT_TRUE(offerEnabled(dialog, "oneLife"));
    press(dialog, "close");
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(clicksHeard(), 1);
    EXPECT_EQ(record()->getLifeCount(), 3);
}

}  // namespace

/*
 * Checks the shop's prices, its refusals and what the screen below shows after a purchase. The
 * tests set the balance, open the shop on a LevelScreen or a CoinScreen and tap its buttons, then
 * compare the record, the shop's labels and the copies the screen below took when it was last
 * refreshed. Those copies stay old unless the shop asks for a refresh, which is how a missing one
 * is noticed.
 */
#include "LevelDialogTest.h"
#include "passmode/ShopLayer.h"

namespace {

using passmode::ShopLayer;

class ShopLayerTest : public LevelDialogTest {
protected:
    ShopLayer* openOverLevel(int coins) {
        record()->setCoinsCount(coins);
        level = LevelScreen::create();
        return openOver(level, ShopLayer::getLayer(), 200);
    }

    // The order is that of power-ups 1 to 4: lollipop, thunder, bomb, colorful. The expected lists
    // in the tests rely on it.
    std::vector<int> stocks() {
        std::vector<int> found;
        for (int powerUp = 1; powerUp <= 4; ++powerUp) {
            found.push_back(record()->getPowerUpCount(powerUp));
        }
        return found;
    }

    // What the shop's own labels show: the four stocks, then the balance.
    std::vector<std::string> shown(ShopLayer* shop) {
        std::vector<std::string> texts;
        for (const char* name :
             {"lollipopStock", "thunderStock", "bombStock", "colorfulStock", "coins"}) {
            auto* label = findNamedAs<engine::Label>(shop, name);
            // A missing label becomes a text of its own, so the comparison fails and shows which
            // one is absent.
            texts.push_back(label != nullptr ? label->getString() : "(missing)");
        }
        return texts;
    }

    // Kept alive by `opened`, so it is no longer valid after startAgain until openOverLevel sets
    // it anew.
    LevelScreen* level = nullptr;
};

using Stocks = std::vector<int>;
using Texts = std::vector<std::string>;

TEST_F(ShopLayerTest, EachButtonSellsItsGoodsAtItsPrice) {
    struct Case {
        const char* button;
        int coins;
        Stocks stocksAfter;
        int coinsAfter;
    };
    // Stocks start at 3 and a purchase adds 3. The prices follow from the balances: the package
    // 40, lollipop and thunder 10 (11 - 10 = 1), bomb and colorful 15 (99 - 15 = 84).
    const Case cases[] = {
        {"buyPackage", 40, {6, 6, 6, 6}, 0},   {"buyLollipop", 10, {6, 3, 3, 3}, 0},
        {"buyThunder", 11, {3, 6, 3, 3}, 1},   {"buyBomb", 15, {3, 3, 6, 3}, 0},
        {"buyColorful", 99, {3, 3, 3, 6}, 84},
    };
    for (const Case& c : cases) {
        ShopLayer* shop = openOverLevel(c.coins);
        press(shop, c.button);
        EXPECT_EQ(stocks(), c.stocksAfter) << c.button;
        EXPECT_EQ(record()->getCoinsCount(), c.coinsAfter) << c.button;
        Texts expected;
        for (int stock : c.stocksAfter) {
            expected.push_back(std::to_string(stock));
        }
        expected.push_back(std::to_string(c.coinsAfter));
        EXPECT_EQ(shown(shop), expected) << c.button;
        // The toast is looked for under the level, not under the shop.
        EXPECT_EQ(toastsUnder(level), Texts{LocalizedString("shop_buy_success", nullptr)})
            << c.button;
        startAgain();
    }
}

TEST_F(ShopLayerTest, TooFewCoinsAreRefusedWithAToastAndTheCheaperGoodsStillSell) {
    // 14 coins are one short of the bomb's 15 but enough for thunder at 10, which leaves 4.
    ShopLayer* shop = openOverLevel(14);
    press(shop, "buyBomb");
    EXPECT_EQ(stocks(), (Stocks{3, 3, 3, 3}));
    EXPECT_EQ(record()->getCoinsCount(), 14);
    EXPECT_EQ(toastsUnder(level), Texts{"Not enough coins."});
    EXPECT_EQ(shop->getParent(), level) << "the shop stays open";

    press(shop, "buyThunder");
    EXPECT_EQ(stocks(), (Stocks{3, 6, 3, 3}));
    EXPECT_EQ(record()->getCoinsCount(), 4);
    EXPECT_EQ(toastsUnder(level),
              (Texts{"Not enough coins.", "Thanks! Your power-ups are ready."}));

    // Each toast holds for a second between its fades, then goes.
    driver.stepSeconds(1.4);
    // Both toasts are still there 1.4 s after the second press and gone 0.2 s later.
    EXPECT_EQ(toastsUnder(level).size(), 2u);
    driver.stepSeconds(0.2);
    EXPECT_TRUE(toastsUnder(level).empty());
}

TEST_F(ShopLayerTest, StocksHaveNoUpperBound) {
    ShopLayer* shop = openOverLevel(100);
    for (int i = 0; i < 6; ++i) {
        press(shop, "buyLollipop");
    }
    // Six purchases of 3 give 21, and six times 10 coins leave 40 of the 100.
    EXPECT_EQ(record()->getPowerUpCount(1), 3 + 6 * 3);
    EXPECT_EQ(record()->getCoinsCount(), 40);
}

TEST_F(ShopLayerTest, TheLevelBelowShowsTheNewBalanceAndStocksAfterEveryPress) {
    ShopLayer* shop = openOverLevel(25);
    press(shop, "buyBomb");
    // LevelScreen starts at -1 and changes this only in updateCoins, so 25 - 15 = 10 shows that
    // the shop called it.
    EXPECT_EQ(level->coinsShown, 10) << "the level's coin label is not left stale";
    EXPECT_EQ(level->stocksShown, (Stocks{3, 3, 6, 3}));

    // Elsewhere the stocks changed (a power-up used); closing still refreshes the level.
    record()->setPowerUpCount(2, 0);
    press(shop, "close");
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(level->stocksShown, (Stocks{3, 0, 6, 3}));
    EXPECT_TRUE(level->asked.empty()) << "the shop never changes the level's moves";
}

TEST_F(ShopLayerTest, OverTheMapThePurchaseShowsOnTheMapsCoinCounter) {
    record()->setCoinsCount(12);
    // A CoinScreen shows coins but is no LevelPlay, so the shop has to work without a level's
    // stocks to refresh.
    CoinScreen* map = CoinScreen::create();
    ShopLayer* shop = openOver(map, ShopLayer::getLayer(), 50);
    EXPECT_EQ(shown(shop), (Texts{"3", "3", "3", "3", "12"}));
    press(shop, "buyLollipop");
    EXPECT_EQ(map->coinsShown, 2);
    EXPECT_EQ(clicksHeard(), 1);
}

}  // namespace

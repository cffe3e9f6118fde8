// Power-ups bought in the shop that the level's own bar opens at no stock, then used on the
// board: the store, the level's stock labels and coin label follow each step at once.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "LevelSceneTest.h"
#include "passmode/CandyTypes.h"
#include "passmode/ShopLayer.h"

namespace {

using passmode::GameScene;
using passmode::ShopLayer;

// Helpers for buying through the real buttons. They find the level and the shop anew on each call,
// so no pointer outlives a closed dialog.
class LevelSceneShopTest : public LevelSceneTest {
protected:
    // A failed ASSERT leaves this helper but not the calling test, which is why callers check the
    // shop or the selection afterwards. The frame step lets the press take effect.
    void pressPowerUp(int number) {
        engine::Node* button = level_()->powerUpButton(number);
        ASSERT_NE(button, nullptr);
        tapOn(button->getChildByTag(number));
        driver.stepFrames(1);
    }

    // Null when no shop is open over the level; the tests use that to check that it closed.
    static ShopLayer* shop() { return dialogOver<ShopLayer>(level_()); }

    void pressInShop(const char* name) {
        ASSERT_NE(shop(), nullptr) << name;
        tapOn(findNamed(shop(), name));
        driver.stepFrames(1);
    }

    std::string stockShown(int number) {
        return text(level_()->powerUpButton(number)->getChildByTag(GameScene::kPowerUpStockTag));
    }
    std::string coinsShown() { return text(findNamed(level_(), "lbCoins")); }
};

TEST_F(LevelSceneShopTest, EachPowerUpBoughtFromTheBarWorksOnTheBoard) {
    struct Case {
        int number;
        const char* buy;
        int price;
        int pieceAfter;  // 0: the lollipop takes the candy away
    };
    const Case cases[] = {
        {1, "buyLollipop", 10, 0},
        {2, "buyThunder", 10, passmode::kThunderPiece},
        {3, "buyBomb", 15, passmode::kBombPiece},
        {4, "buyColorful", 15, passmode::kColourPiece},
    };
    for (const Case& c : cases) {
        // Coins and stock are set before the level opens, so its labels must start from 30 and 0.
        record()->setCoinsCount(30);
        record()->setPowerUpCount(c.number, 0);
        GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()), 23);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(coinsShown(), "30");
        EXPECT_EQ(stockShown(c.number), "0");

        pressPowerUp(c.number);
        ASSERT_NE(shop(), nullptr) << c.buy;
        pressInShop(c.buy);
        // One purchase adds three units, from 0 to 3.
        EXPECT_EQ(record()->getPowerUpCount(c.number), 3) << c.buy;
        EXPECT_EQ(record()->getCoinsCount(), 30 - c.price);
        // Shown on the level under the shop before it closes.
        EXPECT_EQ(stockShown(c.number), "3") << c.buy;
        // 20 coins are left after the lollipop or thunder, 15 after the bomb or the fourth.
        EXPECT_EQ(coinsShown(), std::to_string(30 - c.price)) << c.buy;
        pressInShop("close");
        ASSERT_EQ(shop(), nullptr);

        pressPowerUp(c.number);
        ASSERT_EQ(scene->getSelectedPowerUp(), c.number) << c.buy;
        passmode::Candy* candy = scene->candyAt(4, 4);
        tapCell(4, 4);
        if (c.pieceAfter == 0) {
            EXPECT_NE(scene->candyAt(4, 4), candy) << "the lollipop takes it away";
        } else {
            EXPECT_EQ(scene->candyAt(4, 4)->getType(), c.pieceAfter) << c.buy;
        }
        // The use costs one of the three units bought, and the label follows.
        EXPECT_EQ(record()->getPowerUpCount(c.number), 2) << c.buy;
        EXPECT_EQ(stockShown(c.number), "2");
        EXPECT_EQ(scene->getMovesLeft(), 20);
        // The board comes to rest before the next round opens a new level.
        ASSERT_TRUE(settle());
    }
}

TEST_F(LevelSceneShopTest, TooFewCoinsBuyNothingAndAHugeBalanceStaysWhole) {
    record()->setPowerUpCount(3, 0);
    // One coin short of the bomb's price of 15.
    record()->setCoinsCount(14);
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard()), 23);
    ASSERT_NE(scene, nullptr);
    pressPowerUp(3);
    pressInShop("buyBomb");
    EXPECT_EQ(record()->getPowerUpCount(3), 0);
    EXPECT_EQ(record()->getCoinsCount(), 14);
    EXPECT_EQ(coinsShown(), "14");
    pressInShop("close");
    // A second press checks that the refused purchase left nothing to arm.
    pressPowerUp(3);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0) << "still no stock: the shop again";
    EXPECT_NE(shop(), nullptr);

    // The balance never wraps: the largest int buys and shows what is left.
    record()->setCoinsCount(INT_MAX);
    // The balance was changed with the shop already open, so the purchase has to read the present
    // one. The package costs 40: with a 32-bit int, 2147483647 becomes 2147483607.
    pressInShop("buyPackage");
    EXPECT_EQ(record()->getCoinsCount(), INT_MAX - 40);
    EXPECT_EQ(coinsShown(), std::to_string(INT_MAX - 40));
}

}  // namespace

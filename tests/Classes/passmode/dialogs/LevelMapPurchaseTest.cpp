// Lives and power-ups bought from the level map, through its own buttons: the map's coin counter
// shows what the dialog took at once.
#include "../LevelMapTest.h"
#include "engine/labels/Label.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/ShopLayer.h"

namespace {

// Works on the map through taps alone: the record is filled before openMap, and the tests then
// read the record and the map's own coin label.
class LevelMapPurchaseTest : public LevelMapTest {
protected:
    void press(engine::Node* root, const char* name) {
        // dialogOnTheMap gives null when no such dialog is open, so a dialog that failed to appear
        // stops here, before the lookup under it.
        ASSERT_NE(root, nullptr) << name;
        tapOn(findNamed(root, name));
        driver.stepFrames(1);
    }

    std::string coinsShown() { return findNamedAs<engine::Label>(map(), "coins")->getString(); }
};

TEST_F(LevelMapPurchaseTest, FullLivesFromTheAddLivesButton) {
    record()->setLifeCount(2);
    record()->setCoinsCount(25);
    openMap();
    EXPECT_EQ(coinsShown(), "25");
    press(map(), "addLives");
    press(dialogOnTheMap<passmode::AddHeartLayer>(), "fullLives");
    EXPECT_EQ(record()->getLifeCount(), 6);
    // The refill from 2 to 6 lives costs 20 coins: 25 - 20 = 5.
    EXPECT_EQ(record()->getCoinsCount(), 5);
    EXPECT_EQ(coinsShown(), "5");
    EXPECT_EQ(dialogOnTheMap<passmode::AddHeartLayer>(), nullptr) << "a full refill closes it";
}

TEST_F(LevelMapPurchaseTest, ALifeBoughtFromTheZeroLivesTapOpensTheLevel) {
    record()->setMaxLevel(5);
    record()->setLifeCount(0);
    record()->setCoinsCount(5);
    openMap();
    // Buttons are counted from 0, so button 4 is level 5, the highest opened one.
    tapButton(4);
    passmode::AddHeartLayer* lives = dialogOnTheMap<passmode::AddHeartLayer>();
    ASSERT_NE(lives, nullptr);
    press(lives, "oneLife");
    EXPECT_EQ(record()->getLifeCount(), 1);
    EXPECT_EQ(record()->getCoinsCount(), 0);
    EXPECT_EQ(coinsShown(), "0");
    // Buying a single life leaves the dialog open, unlike the full refill, so it is closed before
    // the map is tapped again.
    press(lives, "close");
    tapButton(4);
    ASSERT_NE(detail(), nullptr) << "with a life the highest level opens";
    EXPECT_EQ(detail()->getLevel(), 5);
}

TEST_F(LevelMapPurchaseTest, TheShopsPurchaseShowsOnTheMapsCoinCounter) {
    record()->setCoinsCount(40);
    openMap();
    press(map(), "shop");
    press(dialogOnTheMap<passmode::ShopLayer>(), "buyPackage");
    EXPECT_EQ(coinsShown(), "0");
    for (int powerUp = 1; powerUp <= 4; ++powerUp) {
        // The package costs all 40 coins and raises each of the four stocks to 6.
        EXPECT_EQ(record()->getPowerUpCount(powerUp), 6) << powerUp;
    }
}

}  // namespace

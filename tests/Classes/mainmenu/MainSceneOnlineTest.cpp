/*
 * Tests what the main menu adds when the game has an online service: a daily check-in dialog and
 * an entry for invitations. The device clock is replaced through the platform hooks to move
 * between days, and the stored check-in date is set by hand where the offer has to be ruled out.
 * Each visit builds a new menu scene, so dialogs are counted from zero on every entry.
 */
#include "CheckinLayer.h"
#include "Classes/online/OnlineDialogTest.h"
#include "EditBoxDialog.h"
#include "MainScene.h"
#include "engine/platform/Platform.h"
#include "passmode/PassGameData.h"

namespace {

class MainSceneOnlineTest : public OnlineDialogTest {
protected:
    void TearDown() override {
        // The hooks are global, so a clock left in place would give later tests the wrong time.
        engine::platform::resetHooks();
        OnlineDialogTest::TearDown();
    }

    MainScene* enterMenu() {
        engine::Scene* scene = MainScene::scene();
        driver.runScene(scene);
        driver.stepFrames(1);
        return dynamic_cast<MainScene*>(scene->getChildren().front());
    }

    template <typename Dialog>
    static int countOf(engine::Node* parent) {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            // Looks at direct children only, and a class derived from Dialog counts too.
            count += dynamic_cast<Dialog*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    static void setDeviceTime(double seconds) {
        engine::platform::Hooks hooks;
        // The time is captured by value and stands still until the next call; the other hooks keep
        // their defaults.
        hooks.wallClock = [seconds] { return seconds; };
        engine::platform::setHooks(hooks);
    }
};

constexpr double kMorning = 1798095600;  // a device time; any day will do
constexpr double kDay = 24 * 60 * 60;

TEST_F(MainSceneOnlineTest, EnteringTheMenuOffersTheCheckInOnceADeviceDay) {
    startService();
    setDeviceTime(kMorning);
    EXPECT_EQ(countOf<CheckinLayer>(enterMenu()), 1) << "the first visit of the day";
    EXPECT_EQ(countOf<CheckinLayer>(enterMenu()), 0) << "a second visit the same day";

    setDeviceTime(kMorning + kDay);
    MainScene* menu = enterMenu();
    EXPECT_EQ(countOf<CheckinLayer>(menu), 1) << "the next day";
    for (engine::Node* child : menu->getChildren()) {
        if (dynamic_cast<CheckinLayer*>(child) != nullptr) {
            EXPECT_EQ(child->getLocalZOrder(), MainScene::kDialogZOrder);
        }
    }

    setDeviceTime(kMorning + 2 * kDay);
    // Nothing has been offered on this third day yet, so only the stored check-in can explain why
    // no dialog opens.
    store().setIntegerForKey(CheckinLayer::kDateKey, CheckinLayer::dateCode(kMorning + 2 * kDay));
    EXPECT_EQ(countOf<CheckinLayer>(enterMenu()), 0) << "already checked in that day";
}

TEST_F(MainSceneOnlineTest, AnOfflineGameOffersNoCheckIn) {
    EXPECT_EQ(countOf<CheckinLayer>(enterMenu()), 0);
    // The day must not be marked as offered when nothing was shown.
    EXPECT_EQ(store().getIntegerForKey(MainScene::kCheckinOfferedKey, 0), 0);
}

TEST_F(MainSceneOnlineTest, TheInvitationEntryShowsOnlineOncePlayedALittle) {
    struct Case {
        const char* what;
        bool online;
        int classicStage;
        int level;
        bool shows;
    };
    // Classic stage 3 or level 4 is enough on its own. Stage 2 with level 3 is just below both
    // limits, and offline even 9 and 9 do not show the entry.
    const Case cases[] = {
        {"a new player", true, 0, 0, false},   {"classic stage 2", true, 2, 3, false},
        {"classic stage 3", true, 3, 0, true}, {"level 4", true, 0, 4, true},
        {"offline", false, 9, 9, false},
    };
    for (const Case& c : cases) {
        useService(c.online ? "http://127.0.0.1:9/" : "");
        store().setIntegerForKey(CheckinLayer::kDateKey, 99999999);  // no check-in offered
        GameData::getInstance()->setMaxLevel(c.classicStage);
        passmode::PassGameData::getInstance()->setMaxLevel(c.level);
        enterMenu();
        EXPECT_EQ(findNamed(runningScene(), "invite")->isVisible(), c.shows) << c.what;
        driver.finish();
        driver.start();
    }
}

TEST_F(MainSceneOnlineTest, BothInvitationEntriesOpenTheInvitationDialog) {
    startService();
    store().setIntegerForKey(CheckinLayer::kDateKey, 99999999);
    // Stage 3 makes the entry visible, which the tap at the end needs; the direct handler calls in
    // the loop do not depend on it.
    GameData::getInstance()->setMaxLevel(3);
    for (int tag : {MainScene::kTagInviteCode, MainScene::kTagInviteCodeAgain}) {
        MainScene* menu = enterMenu();
        engine::RefPtr<engine::Node> sender(engine::Node::create());
        sender->setTag(tag);
        menu->onMenuClicked(sender.get());
        EXPECT_EQ(countOf<EditBoxDialog>(menu), 1) << "tag " << tag;
        // The dialog sends requests when it opens. Waiting for the replies keeps them from
        // arriving during the next visit.
        ASSERT_TRUE(waitForReplies());
    }
    MainScene* menu = enterMenu();
    tapOn(findNamed(menu, "invite"));
    EXPECT_EQ(countOf<EditBoxDialog>(menu), 1) << "a tap";
    ASSERT_TRUE(waitForReplies());
}

}  // namespace

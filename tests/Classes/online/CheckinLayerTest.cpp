/*
 * Drives the daily check-in dialog by taps and checks what each answer of the service does to the
 * coin balance, the stored date and the toast. A test points the game at the real service or at a
 * loopback server with chosen replies, opens the dialog over a plain scene, taps, and steps frames
 * until no request is pending. Coins, date and toasts are compared after that wait, since the
 * reply is handled during those frames. The store outlives a restart of the driver, so the loops
 * set or measure their starting state again for each case.
 */
#include <stdlib.h>
#include <time.h>

#include <ctime>

#include "CheckinLayer.h"
#include "Classes/online/OnlineDialogTest.h"
#include "LocalizedString.h"
#include "TextFormat.h"
#include "engine/net/LoopbackServer.h"
#include "engine/widgets/ControlButton.h"

namespace {

using Strings = std::vector<std::string>;

constexpr std::int64_t kDay = 24 * 60 * 60;

class CheckinLayerTest : public OnlineDialogTest {
protected:
    // The returned pointer carries no ownership, so the loops open a new dialog after each restart
    // and never reuse the last one.
    CheckinLayer* openDialog() { return openOverPlainScene<CheckinLayer>(); }

    engine::ControlButton* checkinButton(CheckinLayer* dialog) {
        return findNamedAs<engine::ControlButton>(dialog, "checkin");
    }

    // Taps the check-in button and waits for the service's answer.
    void checkIn(CheckinLayer* dialog) {
        tapOn(checkinButton(dialog));
        // This has to be read before the wait: a paid or already used check-in turns the button on
        // again.
        EXPECT_FALSE(checkinButton(dialog)->isEnabled()) << "disabled while the request is out";
        // ASSERT_TRUE leaves only this helper, so the calling test still runs its own checks after
        // a timeout.
        ASSERT_TRUE(waitForReplies());
    }

    // Zero stands for no check-in yet, so the failure tests compare with 0 to show that nothing
    // was written.
    static int storedDate() { return store().getIntegerForKey(CheckinLayer::kDateKey, 0); }
    static int today() { return CheckinLayer::dateCode(std::time(nullptr)); }
    static std::string text(const char* key) { return LocalizedString(key, nullptr); }
    // The toast follows kReward, while the tests spell out 5 coins, so a changed reward shows up
    // in the balance checks.
    static std::string paidText() {
        return formatted(text("checkin_success").c_str(), CheckinLayer::kReward);
    }
    std::vector<std::string> toasts() { return toastsUnder(scene); }
};

TEST_F(CheckinLayerTest, TheFirstCheckInOfADayPaysFiveCoinsAndTheSecondNothing) {
    startService();
    CheckinLayer* dialog = openDialog();
    const int before = coins();

    checkIn(dialog);
    EXPECT_EQ(coins(), before + 5);
    EXPECT_EQ(storedDate(), today());
    EXPECT_EQ(toasts(), Strings{paidText()});
    EXPECT_TRUE(checkinButton(dialog)->isEnabled());

    // Two seconds let the first toast go, so the list below holds the second one alone.
    driver.stepSeconds(2);
    checkIn(dialog);
    EXPECT_EQ(coins(), before + 5);
    EXPECT_EQ(toasts(), Strings{text("checkin_had")});
    // The event is recorded for each tap, whether or not it pays.
    EXPECT_EQ(eventNames(), (Strings{"checkin_checkin", "checkin_checkin"}));
    EXPECT_EQ(clicksHeard(), 2);
}

TEST_F(CheckinLayerTest, OnlyALaterDateThanTheStoredOnePays) {
    startService();
    struct Case {
        const char* what;
        std::int64_t storedOffset;  // from now, in seconds
        bool pays;
    };
    const Case cases[] = {
        {"checked in yesterday", -kDay, true},
        {"checked in a year ago", -365 * kDay, true},
        {"checked in today", 0, false},
        {"a date ahead of the service's, the clock having been moved back", kDay, false},
    };
    for (const Case& c : cases) {
        const int stored = CheckinLayer::dateCode(std::time(nullptr) + c.storedOffset);
        // Overwrites the date left by the case before. Without this, the first payment would leave
        // today's date and the second case could not pay.
        store().setIntegerForKey(CheckinLayer::kDateKey, stored);
        const int before = coins();
        CheckinLayer* dialog = openDialog();
        checkIn(dialog);
        EXPECT_EQ(coins(), before + (c.pays ? 5 : 0)) << c.what;
        // A refused check-in leaves the date alone: a stored tomorrow stays tomorrow and is not
        // pulled back to today.
        EXPECT_EQ(storedDate(), c.pays ? today() : stored) << c.what;
        EXPECT_EQ(toasts(), Strings{c.pays ? paidText() : text("checkin_had")}) << c.what;
        driver.finish();
        driver.start();
    }
}

TEST_F(CheckinLayerTest, ADayBeginsAtLocalMidnight) {
    // Beijing time, no daylight saving: 2019-07-15 00:00:30 local is 2019-07-14 16:00:30 UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    constexpr std::int64_t kJustAfterMidnight = 1563120030;
    // The code is made of years since 1900, the month counted from zero and the day: 119, 06 and
    // 15 give 1190615. Sixty seconds earlier it is 23:59:30 on the 14th, hence 1190614.
    EXPECT_EQ(CheckinLayer::dateCode(kJustAfterMidnight), 1190615);
    EXPECT_EQ(CheckinLayer::dateCode(kJustAfterMidnight - 60), 1190614);

    LoopbackServer server;
    server.server().Get("/checkin.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::to_string(kJustAfterMidnight), "text/plain");
    });
    server.start();
    useService(server.url("/"));
    store().setIntegerForKey(CheckinLayer::kDateKey,
                             CheckinLayer::dateCode(kJustAfterMidnight - 60));
    const int before = coins();
    checkIn(openDialog());
    EXPECT_EQ(coins(), before + 5);
    // A date in 2019 can only come from the reply, so this also shows that the service's time is
    // stored and not the machine's.
    EXPECT_EQ(storedDate(), 1190615);
    // The zone belongs to the whole process, so it is dropped again before other tests work out
    // dates.
    unsetenv("TZ");
    tzset();
}

TEST_F(CheckinLayerTest, AReplyThatIsNotATimeIsANetworkFailureAndPaysNothing) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // A valid time, so the bodies built from it fail just for what is added, and the last case for
    // its status alone.
    const std::string now = std::to_string(std::time(nullptr));
    const Case cases[] = {
        {"an error page with a 200", 200, "<html>Service Unavailable</html>"},
        {"an empty body", 200, ""},
        {"zero", 200, "0"},
        {"a number with words after it", 200, now + " seconds"},
        {"a padded number", 200, " " + now},
        {"a negative time", 200, "-" + now},
        {"a time before 2001", 200, "999999999"},
        {"a server error with a time", 500, now},
    };
    LoopbackServer server;
    // Shared with the handler by reference. It moves on only after checkIn() has waited for the
    // reply, so each request is answered from its own case.
    std::size_t next = 0;
    server.server().Get("/checkin.php", [&](const httplib::Request&, httplib::Response& res) {
        res.status = cases[next].status;
        res.set_content(cases[next].body, "text/plain");
    });
    server.start();
    useService(server.url("/"));
    for (; next < std::size(cases); ++next) {
        const Case& c = cases[next];
        const int before = coins();
        CheckinLayer* dialog = openDialog();
        checkIn(dialog);
        EXPECT_EQ(coins(), before) << c.what;
        EXPECT_EQ(storedDate(), 0) << c.what;
        EXPECT_EQ(toasts(), Strings{text("checkin_network_fail")}) << c.what;
        // Unlike a reply that the day is already used, a failure does not turn the button on
        // again.
        EXPECT_FALSE(checkinButton(dialog)->isEnabled()) << c.what << ": stays off";
        driver.finish();
        driver.start();
    }
}

TEST_F(CheckinLayerTest, NoServiceOrNoAnswerInTimeIsANetworkFailure) {
    struct Case {
        const char* what;
        // Called when its round begins, so the closed port is picked just before it is used.
        std::function<std::string()> baseUrl;
    };
    LoopbackServer silent;
    Gate gate;
    silent.server().Get("/checkin.php", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back until the end of the test, so the client's timeout is what ends
        // the request.
        gate.waitOpen();
        res.set_content(std::to_string(std::time(nullptr)), "text/plain");
    });
    silent.start();
    // Far below the 15 seconds waitForReplies() allows, so the request fails before the wait does.
    // TearDown() restores the default.
    engine::HttpClient::getInstance().setTotalTimeout(0.5);
    const Case cases[] = {
        {"a refused connection",
         [] { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/"; }},
        {"no answer before the timeout", [&] { return silent.url("/"); }},
    };
    for (const Case& c : cases) {
        useService(c.baseUrl());
        CheckinLayer* dialog = openDialog();
        checkIn(dialog);
        EXPECT_EQ(coins(), 10) << c.what;
        EXPECT_EQ(storedDate(), 0) << c.what;
        EXPECT_EQ(toasts(), Strings{text("checkin_network_fail")}) << c.what;
        driver.finish();
        driver.start();
    }
    gate.open();
}

TEST_F(CheckinLayerTest, AReplyAfterTheDialogClosedStillPaysWithoutAToast) {
    startService();
    CheckinLayer* dialog = openDialog();
    tapOn(checkinButton(dialog));
    tapOn(findNamed(dialog, "close"));
    // The last use of the raw pointer: the test holds no reference that would keep a closed dialog
    // alive once the reply is handled.
    EXPECT_EQ(dialog->getParent(), nullptr);
    ASSERT_TRUE(waitForReplies());
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(storedDate(), today());
    EXPECT_EQ(toasts(), Strings{});
}

TEST_F(CheckinLayerTest, AskedWithTheShareTagTheDialogShowsItselfOnlyWhileTodayIsOpen) {
    startService();
    for (bool checkedInToday : {false, true}) {
        store().setIntegerForKey(CheckinLayer::kDateKey, checkedInToday ? today() : 0);
        scene = runPlainScene();
        // The dialog starts without a parent, so this reference keeps it alive while the request
        // is out.
        engine::RefPtr<CheckinLayer> dialog(CheckinLayer::getLayer());
        ASSERT_TRUE(dialog);
        // The user object is the scene the dialog adds itself to when today's check-in is still
        // open.
        dialog->setUserObject(scene);
        dialog->checkin(true);
        ASSERT_TRUE(waitForReplies());
        EXPECT_EQ(dialog->getParent(), checkedInToday ? nullptr : scene) << checkedInToday;
        EXPECT_EQ(coins(), 10) << "asking pays nothing";
        // The reference above lasts past finish() and start(), so the old scene is let go first.
        dialog->setUserObject(nullptr);
        driver.finish();
        driver.start();
    }
}

TEST_F(CheckinLayerTest, TheShareAndRateTasksShowFromClassicStageSix) {
    for (int stage : {5, 6}) {
        GameData::getInstance()->setMaxLevel(stage);
        CheckinLayer* dialog = openDialog();
        for (const char* name : {"share", "rate", "shareCaption", "rateCaption"}) {
            EXPECT_EQ(findNamed(dialog, name)->isVisible(), stage >= 6) << name << " at " << stage;
        }
        EXPECT_FALSE(findNamed(dialog, "rateInfo")->isVisible());
        EXPECT_EQ(findNamedAs<engine::Label>(dialog, "shareCaption")->getString(),
                  text("checkin_share"));
        EXPECT_EQ(checkinButton(dialog)->getTitleForState(engine::ControlState::Normal),
                  text("button_checkin"));
        driver.finish();
        driver.start();
    }
    // No level is set again: the taps below rely on the 6 left by the last round.
    CheckinLayer* dialog = openDialog();
    // Drops what was sent before the taps, since the whole list is compared.
    java.messages.clear();
    tapOn(findNamed(dialog, "share"));
    tapOn(findNamed(dialog, "rate"));
    EXPECT_EQ(java.messages,
              (Strings{"{\"calling_method_name\":\"startShare\",\"calling_method_params\":{"
                       "\"content\":\"" +
                           text("share_content") +
                           "\",\"imagePath\":\"\",\"to_be_called\":\"onShared\"}}",
                       "{\"calling_method_name\":\"startRate\",\"calling_method_params\":{"
                       "\"to_be_called\":\"onRated\"}}"}));
    EXPECT_EQ(eventNames(), (Strings{"checkin_share", "checkin_rate"}));
}

}  // namespace

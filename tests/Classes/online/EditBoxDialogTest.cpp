/*
 * Exercises the coupon dialog on its two paths: fetching the player's own code when it opens, and
 * redeeming a code typed into the edit box. Opening sends a create request unless a code is
 * already stored, so tests let that reply settle before they type. A redeem then goes through the
 * box, the button and the service, and is judged by the coins, the newest toast and whether the
 * dialog is still on the scene. The real service supplies working codes and payments, while
 * loopback servers supply replies that the dialog has to refuse.
 */
#include <limits>

#include "Classes/online/OnlineDialogTest.h"
#include "EditBoxDialog.h"
#include "LocalizedString.h"
#include "TextFormat.h"
#include "engine/net/LoopbackServer.h"
#include "engine/platform/TextInput.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "service/ReplyFormat.h"

namespace {

using Strings = std::vector<std::string>;

// Sent beside the game through askService(), this yields a code that belongs to another player
// than the one in the dialog.
const std::string kCreate = "/coupon.php?action=create&app=org.quillfen.jellyrun";

class EditBoxDialogTest : public OnlineDialogTest {
protected:
    EditBoxDialog* openDialog() { return openOverPlainScene<EditBoxDialog>(); }

    // Opens the dialog and waits until its own code has come (or not).
    EditBoxDialog* openAndSettle() {
        EditBoxDialog* dialog = openDialog();
        // EXPECT_TRUE, because an ASSERT macro cannot be used in a function that returns a value.
        EXPECT_TRUE(waitForReplies());
        return dialog;
    }

    // Types `code` into the edit box as a player would: a tap on the box, the keyboard, return.
    void type(EditBoxDialog* dialog, const std::string& code) {
        // The tap comes first because the text is delivered to the keyboard and not to a named
        // box; it is what makes this box the one being edited.
        tapOn(dialog->getEditBox());
        engine::TextInput::deliverText(code);
        engine::TextInput::deliverReturn();
    }

    engine::ControlButton* redeemButton(EditBoxDialog* dialog) {
        return findNamedAs<engine::ControlButton>(dialog, "redeem");
    }

    // Types `code`, taps the redeem button and waits for what comes of it.
    void redeem(EditBoxDialog* dialog, const std::string& code) {
        type(dialog, code);
        tapOn(redeemButton(dialog));
        ASSERT_TRUE(waitForReplies());
    }

    std::string codeLabel(EditBoxDialog* dialog) {
        return findNamedAs<engine::Label>(dialog, "code")->getString();
    }

    static std::string text(const char* key) { return LocalizedString(key, nullptr); }
    // The label keeps its caption in front of the loading and failure texts as well as the code.
    static std::string shown(const std::string& value) { return text("code_promote") + value; }
    static std::string storedCode() { return store().getStringForKey(EditBoxDialog::kCodeKey, ""); }
    std::vector<std::string> toasts() { return toastsUnder(scene); }
    bool isOpen(EditBoxDialog* dialog) const { return dialog->getParent() == scene; }
};

TEST_F(EditBoxDialogTest, TheOwnCodeIsFetchedOnceAndKept) {
    startService();
    scene = runPlainScene();
    // Before any frame: the reply can be handled in the very next one.
    EditBoxDialog* dialog = EditBoxDialog::getLayer();
    ASSERT_NE(dialog, nullptr);
    // openDialog() would step a frame, after which the loading text might already be replaced, so
    // this test builds the dialog by hand.
    EXPECT_EQ(codeLabel(dialog), shown(text("code_get_loading")));
    scene->addChild(dialog, 50);
    ASSERT_TRUE(waitForReplies());
    const std::string code = storedCode();
    EXPECT_TRUE(reward::isCodeShape(code)) << code;
    EXPECT_EQ(codeLabel(dialog), shown(code));

    driver.finish();
    driver.start();
    dialog = openDialog();
    // Checked without waiting: a stored code is shown at once, so opening must not have queued
    // anything.
    EXPECT_EQ(engine::HttpClient::getInstance().getPendingCount(), 0u) << "no second request";
    EXPECT_EQ(codeLabel(dialog), shown(code));
    EXPECT_EQ(storedCode(), code);
    EXPECT_EQ(clicksHeard(), 0);
}

TEST_F(EditBoxDialogTest, AnOwnCodeReplyThatIsNoCodeIsNotKeptAndIsAskedForAgain) {
    // The last two come close to a code: one has eight characters but ends in a 0, the other is a
    // valid code followed by a line break.
    const std::vector<std::string> bodies = {"", "<html>Bad Gateway</html>", "ABC", "ABCDEFG0",
                                             "ABCDEFGH\n"};
    LoopbackServer server;
    std::size_t next = 0;
    server.server().Get("/coupon.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bodies[next], "text/plain");
    });
    server.start();
    useService(server.url("/"));
    // Each round also tests the one before it: had a bad reply been stored, the next dialog would
    // show it and not ask.
    for (; next < bodies.size(); ++next) {
        EditBoxDialog* dialog = openAndSettle();
        EXPECT_EQ(codeLabel(dialog), shown(text("code_get_fail"))) << bodies[next];
        EXPECT_EQ(storedCode(), "") << bodies[next];
        driver.finish();
        driver.start();
    }

    // Points the game from the loopback server to the real service; the earlier failures must not
    // stop a good code from being fetched and kept.
    startService();
    EditBoxDialog* dialog = openAndSettle();
    EXPECT_TRUE(reward::isCodeShape(storedCode())) << storedCode();
    EXPECT_EQ(codeLabel(dialog), shown(storedCode()));
}

TEST_F(EditBoxDialogTest, WithoutTheServiceTheOwnCodeKeepsLoading) {
    // A refused connection, and a game built and started without any service address.
    for (const std::string& baseUrl :
         {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", std::string()}) {
        useService(baseUrl);
        EditBoxDialog* dialog = openAndSettle();
        // An unusable reply changes the label to the failure text, but with no reply at all the
        // label stays as it was and a toast tells the player.
        EXPECT_EQ(codeLabel(dialog), shown(text("code_get_loading"))) << baseUrl;
        EXPECT_EQ(toasts(), Strings{text("code_network_err")}) << baseUrl;
        EXPECT_EQ(storedCode(), "") << baseUrl;
        driver.finish();
        driver.start();
    }
}

TEST_F(EditBoxDialogTest, AFriendsCodeInEitherCasePaysOnceAndClosesTheDialog) {
    // The service pays 20 without this option, so 120 shows that the amount is taken from its
    // reply.
    startService({"--payment", "120"});
    const std::string friendsCode = askService(kCreate);
    ASSERT_TRUE(reward::isCodeShape(friendsCode)) << friendsCode;
    EditBoxDialog* dialog = openAndSettle();
    std::string typed = friendsCode;
    for (char& c : typed) {
        // The cast matters because tolower() is undefined for negative values, which a plain char
        // may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    type(dialog, typed);
    tapOn(redeemButton(dialog));
    EXPECT_FALSE(redeemButton(dialog)->isEnabled()) << "disabled while the request is out";
    // The second tap lands while the first request is out. Were it to count and be paid, the
    // balance would be 250, not 130.
    tapOn(redeemButton(dialog));
    ASSERT_TRUE(waitForReplies());

    EXPECT_EQ(coins(), 10 + 120) << "a double tap redeems once";
    EXPECT_EQ(toasts(), Strings{formatted(text("code_success").c_str(), 120)});
    EXPECT_FALSE(isOpen(dialog));
    // Redeeming makes no click sound, unlike the check-in button.
    EXPECT_EQ(clicksHeard(), 0);
}

TEST_F(EditBoxDialogTest, AnUnknownOrUsedUpCodeIsInvalidAndTheDialogStays) {
    // With one use allowed per code, the request below spends it, and the dialog then meets a code
    // that is real but used up.
    startService({"--cap", "1"});
    const std::string usedUp = askService(kCreate);
    ASSERT_EQ(
        askService("/coupon.php?action=use_coupon&code=" + usedUp + "&app=org.quillfen.jellyrun"),
        "20");
    EditBoxDialog* dialog = openAndSettle();
    for (const std::string& code : {std::string("ABCDEFGH"), usedUp}) {
        redeem(dialog, code);
        EXPECT_EQ(coins(), 10) << code;
        // Only the newest toast is compared, so one that is still fading from the round before
        // does no harm.
        EXPECT_EQ(toasts().back(), text("code_invalid")) << code;
        EXPECT_TRUE(isOpen(dialog)) << code;
        EXPECT_TRUE(redeemButton(dialog)->isEnabled()) << code;
        driver.stepSeconds(2);
    }
}

TEST_F(EditBoxDialogTest, ARedeemReplyThatIsNoPaymentPaysNothing) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // The texts with 20 in them hold a payment that would be good by itself, so the added words,
    // the sign or the status must cause the refusal. 1001 is one above the 1000 that the next test
    // sees paid.
    const Case cases[] = {
        {"an error page with a 200", 200, "<html>oops</html>"},
        {"an empty body", 200, ""},
        {"a number with words", 200, "20 coins"},
        {"a negative amount", 200, "-20"},
        {"more than the service ever pays", 200, "1001"},
        {"a server error with a number", 500, "20"},
    };
    LoopbackServer server;
    std::size_t next = 0;
    std::string received;
    server.server().Get("/coupon.php", [&](const httplib::Request& req, httplib::Response& res) {
        // The dialog asks for its own code on the same path. Answering that apart keeps it from
        // using up a case or touching `received`.
        if (req.get_param_value("action") == "create") {
            res.set_content("MYC0DE22", "text/plain");
            return;
        }
        received = req.get_param_value("code");
        res.status = cases[next].status;
        res.set_content(cases[next].body, "text/plain");
    });
    server.start();
    useService(server.url("/"));
    // One dialog serves all the cases, so each round also shows that the button works again after
    // the failure before it.
    EditBoxDialog* dialog = openAndSettle();
    for (; next < std::size(cases); ++next) {
        const Case& c = cases[next];
        redeem(dialog, "ABCDEFGH");
        EXPECT_EQ(received, "ABCDEFGH") << c.what;
        EXPECT_EQ(coins(), 10) << c.what;
        EXPECT_EQ(toasts().back(), text("code_network_err")) << c.what;
        EXPECT_TRUE(isOpen(dialog)) << c.what;
        EXPECT_TRUE(redeemButton(dialog)->isEnabled()) << c.what;
        driver.stepSeconds(2);
    }
}

TEST_F(EditBoxDialogTest, CoinsAddedStopAtTheLargestBalance) {
    LoopbackServer server;
    // The own-code request gets this body too. Four digits are no code, so that request fails
    // quietly and the redeem still goes ahead.
    server.server().Get("/coupon.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("1000", "text/plain");
    });
    server.start();
    useService(server.url("/"));
    // Leaves room for 10 coins: 2147483637 + 1000 would overflow an int, so the balance stops at
    // 2147483647. The toast still names the full 1000.
    GameData::getInstance()->setPropCount(std::numeric_limits<int>::max() - 10);
    EditBoxDialog* dialog = openAndSettle();
    redeem(dialog, "ABCDEFGH");
    EXPECT_EQ(coins(), std::numeric_limits<int>::max());
    EXPECT_EQ(toasts(), Strings{formatted(text("code_success").c_str(), 1000)});
}

TEST_F(EditBoxDialogTest, CodesThatCannotBeValidAreRefusedWithoutAsking) {
    startService();
    EditBoxDialog* dialog = openAndSettle();
    // Read after the dialog has settled, since before that no code is stored.
    const std::string own = storedCode();
    std::string ownLower = own;
    for (char& c : ownLower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Case {
        std::string typed;
        const char* toast;
    };
    // Length is counted in bytes, so the accented letters pass it with 8 and fail on their
    // characters. The own code is typed in lower case to show that the comparison ignores case.
    const Case cases[] = {
        {"", "code_length_invalid"},           {"ABCDEFG", "code_length_invalid"},
        {"ABCDEFGHJK", "code_length_invalid"},  // the box keeps the first 8: a valid shape
        {ownLower, "code_not_use_self"},       {"éééé", "code_invalid"},  // 8 bytes, 4 letters
        {"ABCD-FGH", "code_invalid"},
    };
    for (const Case& c : cases) {
        // Clears what the round before typed, so that each case is judged by its own text.
        dialog->getEditBox()->setText("");
        type(dialog, c.typed);
        tapOn(redeemButton(dialog));
        // The ten characters are cut to ABCDEFGH, which passes the dialog's own checks, so this
        // refusal comes from the service and needs the wait.
        if (c.typed.size() > 8) {
            ASSERT_TRUE(waitForReplies());
            EXPECT_EQ(toasts().back(), text("code_invalid")) << c.typed << " asks for ABCDEFGH";
        } else {
            // Read right after the tap, with no wait, so a request sent by mistake would still be
            // counted.
            EXPECT_EQ(engine::HttpClient::getInstance().getPendingCount(), 0u) << c.typed;
            EXPECT_EQ(toasts().back(), text(c.toast)) << c.typed;
        }
        EXPECT_TRUE(isOpen(dialog));
        driver.stepSeconds(2);
    }
    EXPECT_EQ(coins(), 10);
}

}  // namespace

/*
 * Drives the main menu with a DesktopJavaBridge installed and checks which messages put a toast on
 * screen. Entries are tapped once per language and must show the localized text, while messages
 * sent straight through MessageBridge must leave the scene without a toast. The fixture swaps the
 * bridge in after the base set-up and puts the base's own back before the base tears down.
 */
#include "DesktopJavaBridge.h"

#include "Classes/dialogs/DialogTest.h"
#include "MainScene.h"
#include "MessageBridge.h"

namespace {

// The main menu with the desktop's stand-in for the Java side in place of the test recorder.
class DesktopJavaBridgeTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        JavaBridge::install(&desktop);
    }
    void TearDown() override {
        // `desktop` is a member and dies with the fixture, so the installed pointer must not be
        // left on it.
        JavaBridge::install(&java);
        DialogTest::TearDown();
    }

    void speak(const std::string& language) {
        engine::platform::Hooks hooks;
        // Captured by value: the hook is called after this function has returned.
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
        engine::FileUtils::getInstance().setSearchPaths({"", "share/Localized_" + language});
        // Comes after the new search path is set, so the next lookup reads the new language's
        // strings.
        PurgeLocalizedStringCached();
    }

    void openMenu() {
        driver.runScene(MainScene::scene());
        driver.stepFrames(1);
    }

    void press(const std::string& name) {
        tapOn(findNamed(runningScene(), name));
        driver.stepFrames(1);
    }

    DesktopJavaBridge desktop{false, ""};
};

struct PhoneOnlyEntry {
    const char* item;
    const char* opensFirst;  // the fold-out menu the item sits in, or null
    const char* text;
};

const PhoneOnlyEntry kEntries[] = {
    {"rate", nullptr, "desktop_rate"},
    {"feedback", "more", "desktop_feedback"},
};

TEST_F(DesktopJavaBridgeTest, PhoneOnlyEntriesAnswerWithAToastInThePlayersLanguage) {
    std::map<std::string, std::string> english;
    for (const char* language : {"en", "zh"}) {
        speak(language);
        for (const PhoneOnlyEntry& entry : kEntries) {
            openMenu();
            if (entry.opensFirst != nullptr) {
                press(entry.opensFirst);
            }
            press(entry.item);
            std::string text = LocalizedString(entry.text, nullptr);
            // A text equal to its key counts as missing.
            EXPECT_NE(text, entry.text) << language << ": no text for " << entry.text;
            EXPECT_EQ(toastsUnder(runningScene()), std::vector<std::string>{text})
                << language << ": " << entry.item;
            // False throughout the first language, which only fills the map; "zh" is then compared
            // with the "en" texts.
            if (english.count(entry.text) != 0) {
                EXPECT_NE(text, english[entry.text]) << entry.text << " is not translated";
            }
            english[entry.text] = text;
        }
    }
}

TEST_F(DesktopJavaBridgeTest, MessagesThePlayerDidNotAskForShowNothing) {
    openMenu();
    for (const char* name : {"canncelAllAlarm", "loadScreenAd", "showScreenAd"}) {
        MessageBridge::sendMessage(name);
    }
    MessageBridge::sendMessage("startAlarm", {{"delaySeconds", "1500"}});
    driver.stepFrames(1);
    EXPECT_EQ(toastsUnder(runningScene()), std::vector<std::string>{});
}

}  // namespace

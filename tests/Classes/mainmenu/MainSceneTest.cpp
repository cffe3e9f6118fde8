/*
 * Tests the main menu offline: what it shows on opening, what each entry does, and how it fits
 * screens of different heights. Entries are either tapped by name, which also proves that they are
 * visible and reachable, or sent straight to the menu's handler by tag. The effects are read from
 * recorders for messages to the Java side, analytics events and audio, which tests clear when the
 * opening itself would disturb the comparison. The layout tests reuse the same fixture with the
 * window height as parameter.
 */
#include "MainScene.h"

#include "Classes/dialogs/DialogTest.h"
#include "GameData.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "passmode/PassGameData.h"
#include "support/ScreenBox.h"

namespace {

using Strings = std::vector<std::string>;

class MainSceneTest : public DialogTest {
protected:
    MainScene* openMenu() {
        engine::Scene* scene = MainScene::scene();
        driver.runScene(scene);
        // EXPECT instead of ASSERT, since the function returns a value and the ASSERT macros only
        // work in void functions.
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        auto* menu = dynamic_cast<MainScene*>(scene->getChildren().front());
        EXPECT_NE(menu, nullptr);
        driver.stepFrames(1);
        return menu;
    }

    // Searches the scene that is running now, so the helpers built on it follow a scene change
    // without holding stale pointers.
    engine::Node* item(const std::string& name) { return findNamed(runningScene(), name); }

    bool visible(const std::string& name) {
        engine::Node* node = item(name);
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr && node->isVisible();
    }

    void press(const std::string& name) {
        tapOn(item(name));
        // Gives the menu one frame to carry out what the tap set off before the test looks at the
        // result.
        driver.stepFrames(1);
    }

    static std::string message(const char* name) {
        // The exact text expected on the Java side: message("startRate") is
        // {"calling_method_name":"startRate"}. The comparison is by string, so spacing counts.
        return std::string("{\"calling_method_name\":\"") + name + "\"}";
    }

    static bool shows(engine::Node* image, const char* frame) {
        // A null image or one that is not a sprite gives false instead of a crash.
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite != nullptr &&
               sprite->isFrameDisplayed(
                   engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
    }

    // The texts of the toasts showing over the menu.
    Strings toasts() { return toastsUnder(runningScene()); }
};

TEST_F(MainSceneTest, OpensWithItsTextsStarsMusicBandAndScaledCentre) {
    MainScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(findNamedAs<engine::Label>(menu, "helpTitle")->getString(), "How to play");
    // Compared with the text table instead of a literal, so rewording the help does not break the
    // test.
    EXPECT_EQ(findNamedAs<engine::Label>(menu, "helpContent")->getString(),
              LocalizedString("help_content", nullptr));
    EXPECT_EQ(findNamedAs<engine::ControlButton>(menu, "helpOk")
                  ->getTitleForState(engine::ControlState::Normal),
              "OK");
    EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg1.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    // The centre is laid out for a width of 480 and shrunk to the 320 points of the design width,
    // a scale of about 0.667.
    EXPECT_NEAR(findNamed(menu, "nodeCenter")->getScale(), 320.0f / 480.0f, 1e-6f);

    int stars = 0;
    int bands = 0;
    for (engine::Node* child : menu->getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
            ++stars;
            EXPECT_EQ(child->getLocalZOrder(), 1);
            // The middle of the 320 by 480 screen.
            EXPECT_EQ(child->getPosition(), engine::Vec2(160, 240));
        }
        if (auto* band = dynamic_cast<engine::LayerColor*>(child)) {
            ++bands;
            // Far above the dialogs, which are added at 50, so the band stays on top of them.
            EXPECT_EQ(band->getLocalZOrder(), 1000);
            EXPECT_EQ(band->getBoundingBox(), engine::Rect(0, 0, 320, 55));
            EXPECT_EQ(band->getColor(), engine::Color3B::black());
            EXPECT_EQ(band->getOpacity(), 255);
        }
    }
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(bands, 1);

    EXPECT_FALSE(visible("invite")) << "item 8 is hidden on entering";
    for (const char* hidden : {"feedback", "moreGames", "inviteCode", "notify"}) {
        EXPECT_FALSE(visible(hidden)) << hidden;
    }
    auto* logo = findNamedAs<engine::Sprite>(menu, "logo");
    ASSERT_NE(logo->getTexture(), nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(128, 128)) << "icon.png at content scale 2";
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(analytics.recordedEvents().empty());
    EXPECT_EQ(analytics.recordedEvents().back().kind, engine::AnalyticsRecord::Kind::Call);
    EXPECT_EQ(analytics.recordedEvents().back().name, "updateOnlineConfig");
}

TEST_F(MainSceneTest, WithMusicOffTheMenuStartsNoMusic) {
    GameData::getInstance()->setMusicOn(false);
    openMenu();
    EXPECT_EQ(audio().getBackgroundMusicFile(), "");
    // The file name alone would not show music that was started and stopped again, so the whole
    // call log is checked.
    for (const engine::AudioCall& call : audio().calls()) {
        EXPECT_NE(call.kind, engine::AudioCall::Kind::PlayMusic) << call.describe();
    }
}

// Every entry of the menu as the player reaches it: the hidden ones straight through the
// handler with their own item as the sender, as a press on them would.
TEST_F(MainSceneTest, EveryMenuTagDoesWhatItsEntryPromises) {
    struct Case {
        int tag;
        Strings messages;
        Strings events;
        // Children added to the menu: the invitation dialog and, the test's game being offline,
        // the network-failure toast of its request for the own code.
        std::size_t opens = 0;
    };
    // Tags 11 and -1 have no action: they must still click, but send nothing, log nothing and open
    // nothing.
    const Case cases[] = {
        {1, {message("startFeedback")}, {"startFeedback"}},
        {2, {message("startExchangeAd")}, {"startExchangeAd"}},
        {3, {}, {}, 2},
        {7, {message("startRate")}, {}},
        {8, {}, {}, 2},
        {11, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        MainScene* menu = openMenu();
        engine::Scene* scene = runningScene();
        // Opening the menu leaves records of its own, such as the music call, so all three
        // recorders are emptied just before the handler is called.
        java.messages.clear();
        analytics.clearRecordedEvents();
        audio().clear();
        const std::size_t childrenBefore = menu->getChildrenCount();
        engine::RefPtr<engine::Node> sender(engine::Node::create());
        sender->setTag(c.tag);
        menu->onMenuClicked(sender.get());
        driver.stepFrames(1);
        EXPECT_EQ(java.messages, c.messages) << "tag " << c.tag;
        EXPECT_EQ(eventNames(), c.events) << "tag " << c.tag;
        EXPECT_EQ(audio().effectsPlayed(), Strings{"sounds/button_click.wav"}) << "tag " << c.tag;
        EXPECT_EQ(runningScene(), scene) << "tag " << c.tag << " stays on the menu";
        // Measured as a difference, because the menu already has children from its scene file and
        // its opening.
        EXPECT_EQ(menu->getChildrenCount(), childrenBefore + c.opens) << "tag " << c.tag;
        // The failure toast of the invitation dialog is a child of the menu and is counted there;
        // none may appear directly in the scene.
        EXPECT_EQ(toastsUnder(scene), Strings{}) << "tag " << c.tag;
    }
}

TEST_F(MainSceneTest, TappedEntriesReachTheJavaSideAndTheAnalytics) {
    openMenu();
    press("rate");
    EXPECT_EQ(java.messages, Strings{message("startRate")});
    // Opens the bottom menu; the feedback entry is hidden until then and could not be tapped.
    press("more");
    press("feedback");
    EXPECT_EQ(java.messages, (Strings{message("startRate"), message("startFeedback")}));
    // The updateOnlineConfig record made on opening is a call and not an event, so it does not
    // show up here although nothing was cleared. Rating logs no event either.
    EXPECT_EQ(eventNames(), Strings{"startFeedback"});
    press("levels");
    EXPECT_EQ(eventNames(), (Strings{"startFeedback", "startModeAdventure"}));
    EXPECT_EQ(clicksHeard(), 4);
}

TEST_F(MainSceneTest, TheClassicEntryAlwaysAsksForTheSavedRun) {
    // Both values must give the same result: the menu asks to resume even when no run is saved.
    for (bool saved : {false, true}) {
        GameData::getInstance()->setIsGameSaved(saved);
        openMenu();
        analytics.clearRecordedEvents();
        press("classic");
        ASSERT_FALSE(eventNames().empty());
        // Only the first event is compared, since the new scene may log more after it.
        EXPECT_EQ(eventNames().front(), "startModeClassic") << "before the classic scene's own";
        ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
        auto* classic = dynamic_cast<GameScene*>(runningScene()->getChildren().front());
        ASSERT_NE(classic, nullptr) << "the classic scene replaced the menu";
        EXPECT_TRUE(classic->getIsResume()) << "the classic scene decides what to resume";
    }
}

TEST_F(MainSceneTest, TheClickPlaysOnlyWhileSoundIsOn) {
    GameData::getInstance()->setSoundOn(false);
    openMenu();
    press("rate");
    EXPECT_EQ(java.messages, Strings{message("startRate")});
    EXPECT_EQ(clicksHeard(), 0);
    // Switched while the menu is open, so this also shows that the setting is read at each press
    // and not once on entering.
    GameData::getInstance()->setSoundOn(true);
    press("rate");
    EXPECT_EQ(clicksHeard(), 1);
}

TEST_F(MainSceneTest, TheBottomMenuShowsFeedbackAndTheReminderOnly) {
    MainScene* menu = openMenu();
    // Each press flips the bottom menu, so three presses show it, hide it and show it again.
    for (bool expected : {true, false, true}) {
        press("more");
        EXPECT_EQ(menu->isBottomMenuVisible(), expected);
        EXPECT_EQ(visible("feedback"), expected);
        EXPECT_EQ(visible("notify"), expected);
        EXPECT_FALSE(visible("moreGames"));
        EXPECT_FALSE(visible("inviteCode"));
    }
    EXPECT_EQ(clicksHeard(), 3);
}

TEST_F(MainSceneTest, TheReminderToggleShowsItsToastPictureAndStoresTheSetting) {
    openMenu();
    auto* notify = findNamedAs<engine::MenuItemImage>(runningScene(), "notify");
    ASSERT_NE(notify, nullptr);
    EXPECT_TRUE(shows(notify->getNormalImage(), "images/btn_heart_on.png"));
    press("more");

    press("notify");
    // The default given here is true, so a false can only come from a value that was really
    // stored.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("notify", true));
    EXPECT_TRUE(shows(notify->getNormalImage(), "images/btn_heart_off.png"));
    // The selected picture has to change with the normal one, or the entry would show the old
    // state while held down.
    EXPECT_TRUE(shows(notify->getSelectedImage(), "images/btn_heart_off_s.png"));
    EXPECT_EQ(toasts(), Strings{"Full-lives reminder turned off."});
    // A toast of one second lasts 0.25 + 1 + 0.25 s with its fades, so it has just ended.
    driver.stepSeconds(1.5);
    EXPECT_EQ(toasts(), Strings{});

    press("notify");
    // Read through PassGameData this time, which shows that the class and the stored key agree.
    EXPECT_TRUE(passmode::PassGameData::getInstance()->isNotify());
    EXPECT_TRUE(shows(notify->getNormalImage(), "images/btn_heart_on.png"));
    EXPECT_TRUE(shows(notify->getSelectedImage(), "images/btn_heart_on_s.png"));
    EXPECT_EQ(toasts(), Strings{"We'll remind you when lives are full."});
}

TEST_F(MainSceneTest, ASavedReminderSettingShowsOnTheNextVisit) {
    // Set before the menu is created, so the pictures must come from the stored value and not from
    // a press.
    passmode::PassGameData::getInstance()->setNotify(false);
    openMenu();
    auto* notify = findNamedAs<engine::MenuItemImage>(runningScene(), "notify");
    EXPECT_TRUE(shows(notify->getNormalImage(), "images/btn_heart_off.png"));
    EXPECT_TRUE(shows(notify->getSelectedImage(), "images/btn_heart_off_s.png"));
}

TEST_F(MainSceneTest, TheSettingsDialogIsModalAndItsExitEndsTheApp) {
    MainScene* menu = openMenu();
    press("settings");
    PauseLayer* settings = nullptr;
    for (engine::Node* child : menu->getChildren()) {
        if (auto* dialog = dynamic_cast<PauseLayer*>(child)) {
            settings = dialog;
            EXPECT_EQ(child->getLocalZOrder(), 50);
        }
    }
    ASSERT_NE(settings, nullptr);
    // The press on settings has left a click behind; clearing it lets the checks below expect
    // nothing at all.
    analytics.clearRecordedEvents();
    audio().clear();
    // The entries are still in the scene and are tapped where they lie, but the dialog above must
    // take the touches.
    for (const char* below : {"settings", "rate", "more"}) {
        press(below);
    }
    EXPECT_EQ(eventNames(), Strings{});
    EXPECT_EQ(java.messages, Strings{});
    EXPECT_EQ(clicksHeard(), 0);
    // A tap on more that got through would have opened the bottom menu.
    EXPECT_FALSE(menu->isBottomMenuVisible());

    press("exit");
    // No running scene means that the director has ended. The same button over a plain screen only
    // closes the dialog.
    EXPECT_EQ(runningScene(), nullptr) << "quitting from the main menu ends the app";
}

TEST_F(MainSceneTest, TheBackKeyEndsTheApp) {
    openMenu();
    driver.pressBack();
    EXPECT_EQ(runningScene(), nullptr);
}

TEST_F(MainSceneTest, TheHelpPanelClosesAndGivesTheMenuBack) {
    MainScene* menu = openMenu();
    auto* mainMenu = findNamedAs<engine::Menu>(menu, "menu");
    // The help state is set up by hand, panel shown and menu disabled, because the test is about
    // how the panel's button undoes both.
    findNamed(menu, "layerHelp")->setVisible(true);
    mainMenu->setEnabled(false);
    press("rate");
    EXPECT_EQ(java.messages, Strings{}) << "the menu is off while the help shows";

    press("helpOk");
    EXPECT_FALSE(visible("layerHelp"));
    EXPECT_TRUE(mainMenu->isEnabled());
    // Only the OK button has clicked: the earlier press on rate found the menu disabled and made
    // no sound.
    EXPECT_EQ(clicksHeard(), 1);
    press("rate");
    EXPECT_EQ(java.messages, Strings{message("startRate")});
}

// The menu on screens from 480 to 693 points high: its background covers the window, and its
// entries lie inside it, clear of the band at the bottom and of one another (the reminder and the
// invitation code share a place, and only one of them ever shows).
class MainSceneLayoutTest : public MainSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(MainSceneLayoutTest, EntriesFitTheScreenAndDoNotOverlap) {
    // Must come before openMenu(), as the menu is laid out for the window size it finds. A frame
    // 640 wide for 320 design points is a scale of 2, so 1136 pixels give a window 568 points
    // high.
    engine::Director::getInstance().setFrameSize(engine::Size(640, GetParam()));
    engine::Director::getInstance().setDesignResolutionSize(320, 480,
                                                            engine::ResolutionPolicy::FixedWidth);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    MainScene* menu = openMenu();
    menu->setBottomMenuVisible(true);

    // The picture behind the menu reaches every edge above the band.
    const engine::Rect background = testsupport::screenBox(findNamed(menu, "background"));
    EXPECT_LE(background.getMinX(), 0);
    EXPECT_GE(background.getMaxX(), window.width);
    // Up to 55 is enough, since the band covers everything below that.
    EXPECT_LE(background.getMinY(), 55);
    EXPECT_GE(background.getMaxY(), window.height);

    std::vector<std::pair<std::string, engine::Rect>> boxes;
    // The entry inviteCode is left out because it shares its place with notify and would always be
    // reported as an overlap.
    for (const char* name : {"logo", "classic", "levels", "settings", "rate", "invite", "more",
                             "feedback", "notify", "moreGames"}) {
        boxes.emplace_back(name, testsupport::screenBox(findNamed(menu, name)));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& box = boxes[i].second;
        EXPECT_GE(box.getMinX(), 0) << boxes[i].first;
        EXPECT_LE(box.getMaxX(), window.width) << boxes[i].first;
        EXPECT_GE(box.getMinY(), 55) << boxes[i].first;
        EXPECT_LE(box.getMaxY(), window.height) << boxes[i].first;
        // Starting at i + 1 compares each pair once and never a box with itself; the 10 entries
        // make 45 pairs.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(box.intersectsRect(boxes[j].second))
                << boxes[i].first << " and " << boxes[j].first << " at height " << window.height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, MainSceneLayoutTest,
                         ::testing::Values(960.0f, 1136.0f, 1280.0f, 1386.0f),
                         [](const auto& info) {
                             // Names the case by its height in points, 1386 becoming 693points.
                             // googletest accepts only unique names without dots or spaces, so the
                             // float is cut to an integer.
                             return std::to_string(static_cast<int>(info.param / 2)) + "points";
                         });

}  // namespace

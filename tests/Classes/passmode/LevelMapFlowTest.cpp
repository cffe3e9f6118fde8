/*
 * Plays the game through its real scenes: a test opens a screen, taps a named node, steps the
 * driver a frame or more and then looks at what stands in the running scene or under the map. Side
 * effects are read from recorders for analytics events, messages to the Java side, sounds and
 * toasts, which are cleared after the map opens where only the tap should count. The last tests
 * put a temporary folder in front of the resource search path and write broken level files there,
 * so a file must be written before the step that reads it.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "Classes/passmode/LevelMapTest.h"
#include "GameScene.h"
#include "GetJarsFreeLayer.h"
#include "MainScene.h"
#include "PauseLayer.h"
#include "engine/files/FileUtils.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/ShopLayer.h"

// How the player gets to the map and away from it, what its menu buttons do, and what a broken
// level table or level file does to it.
namespace {

using passmode::LevelLayer;
using Strings = std::vector<std::string>;

// Looks at direct children only, in child order, and returns the first whose dynamic type fits
// Kind. A dialog nested deeper is not found, and null means there is none.
template <typename Kind>
Kind* childOf(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<Kind*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The first child of the scene is taken as its screen. An empty scene gives null, which the
// callers' dynamic_cast passes on, so a missing screen fails the expectation instead of crashing.
engine::Node* screenOnTop(engine::Scene* scene) {
    return scene->getChildren().empty() ? nullptr : scene->getChildren().front();
}

TEST_F(LevelMapTest, TheMainMenuOpensTheMapAndTheBackKeyReturnsToIt) {
    driver.runScene(MainScene::scene());
    driver.stepFrames(1);
    tapOn(findNamed(runningScene(), "levels"));
    driver.stepFrames(1);
    ASSERT_NE(dynamic_cast<LevelLayer*>(screenOnTop(runningScene())), nullptr);
    EXPECT_EQ(eventNames(), Strings{"startModeAdventure"});
    // Only the last message is compared, so earlier messages to the Java side do not matter here.
    EXPECT_EQ(
        java.messages.back(),
        "{\"calling_method_name\":\"startAd\",\"calling_method_params\":{\"false\":\"show\"}}");
    EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg1.mp3");

    driver.pressBack();
    driver.stepFrames(1);
    EXPECT_NE(dynamic_cast<MainScene*>(screenOnTop(runningScene())), nullptr);
    EXPECT_EQ(map(), nullptr) << "the map is gone with its scene";

    // The second level entry opens the map without reporting it.
    analytics.clearRecordedEvents();
    // The menu is fetched again because going back built a new main menu scene. The handler picks
    // the entry by the sender's tag, so a bare node carrying that tag can stand in for the button;
    // the RefPtr keeps it alive during the call.
    auto* menu = dynamic_cast<MainScene*>(screenOnTop(runningScene()));
    engine::RefPtr<engine::Node> sender(engine::Node::create());
    sender->setTag(MainScene::kTagLevelsAgain);
    menu->onMenuClicked(sender.get());
    driver.stepFrames(1);
    EXPECT_NE(dynamic_cast<LevelLayer*>(screenOnTop(runningScene())), nullptr);
    EXPECT_EQ(eventNames(), Strings{});
}

TEST_F(LevelMapTest, ThePauseDialogsExitOverTheMapReturnsToTheMainMenu) {
    openMap();
    tapOn(findNamed(map(), "settings"));
    driver.stepSeconds(0.5);
    PauseLayer* pause = childOf<PauseLayer>(map());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), LevelLayer::kDialogZOrder);
    tapOn(findNamed(pause, "exit"));
    driver.stepFrames(1);
    EXPECT_NE(dynamic_cast<MainScene*>(screenOnTop(runningScene())), nullptr);
}

TEST_F(LevelMapTest, MenuButtonsOpenTheirDialogsAndReportThemselves) {
    // One row per button: what a tap reports, the parameters of its last event, the messages sent
    // to Java, and a test that recognises the dialog. A null opens means that the tap must add no
    // child to the map.
    struct Case {
        const char* button;
        Strings events;
        std::map<std::string, std::string> parameters;
        Strings messages;
        std::function<bool(engine::Node*)> opens;
    };
    // These lambdas return pointers; std::function<bool> turns a successful cast into true and a
    // failed one into false.
    auto shop = [](engine::Node* node) { return dynamic_cast<passmode::ShopLayer*>(node); };
    auto lives = [](engine::Node* node) { return dynamic_cast<passmode::AddHeartLayer*>(node); };
    const Case cases[] = {
        {"shop", {"level_click_add_coins"}, {{"__ct__", "23"}}, {}, shop},
        {"addLives", {"level_click_add_life"}, {{"__ct__", "4"}}, {}, lives},
        {"moreGames", {}, {}, {"{\"calling_method_name\":\"startExchangeAd\"}"}, nullptr},
    };
    // The event parameters carry these values as text: 23 coins are expected as "23" from the shop
    // button and 4 lives as "4" from the lives button.
    record()->setCoinsCount(23);
    record()->setLifeCount(4);
    for (const Case& c : cases) {
        // Each button gets a newly opened map, so the dialog of the previous case is not in the
        // child count. The recorders are cleared after opening, which leaves only what the tap
        // itself causes.
        openMap();
        analytics.clearRecordedEvents();
        java.messages.clear();
        audio().clear();
        std::size_t children = map()->getChildrenCount();
        tapOn(findNamed(map(), c.button));
        driver.stepFrames(1);
        EXPECT_EQ(eventNames(), c.events) << c.button;
        // back() on an empty list is undefined, so the parameters are compared only where an event
        // is expected; moreGames reports none.
        if (!c.events.empty()) {
            EXPECT_EQ(analytics.recordedEvents().back().parameters, c.parameters) << c.button;
        }
        EXPECT_EQ(java.messages, c.messages) << c.button;
        EXPECT_EQ(clicksHeard(), 1) << c.button;
        if (c.opens) {
            EXPECT_EQ(map()->getChildrenCount(), children + 1) << c.button;
            engine::Node* dialog = nullptr;
            // The count has shown that one child was added; this search shows that it is of the
            // right kind and keeps it for the z-order check.
            for (engine::Node* child : map()->getChildren()) {
                dialog = c.opens(child) ? child : dialog;
            }
            ASSERT_NE(dialog, nullptr) << c.button;
            EXPECT_EQ(dialog->getLocalZOrder(), LevelLayer::kDialogZOrder) << c.button;
        } else {
            EXPECT_EQ(map()->getChildrenCount(), children) << c.button;
        }
    }
}

TEST_F(LevelMapTest, FreeCoinsAndClassicOpenTheirScreens) {
    openMap();
    tapOn(findNamed(map(), "freeCoins"));
    driver.stepFrames(1);
    // The get-coins dialog hands the player on to the free-coins dialog.
    GetJarsFreeLayer* coins = childOf<GetJarsFreeLayer>(map());
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(eventNames(), Strings{"level_click_get_jars"});

    // A fresh map gets rid of the free-coins dialog, which would otherwise still lie over the
    // classic button.
    openMap();
    analytics.clearRecordedEvents();
    tapOn(findNamed(map(), "classic"));
    driver.stepFrames(1);
    // front() needs a non-empty list, so this has to stop the test. Only the first event is fixed;
    // the game scene may report more after it.
    ASSERT_FALSE(eventNames().empty());
    EXPECT_EQ(eventNames().front(), "startModeClassic");
    EXPECT_NE(dynamic_cast<GameScene*>(screenOnTop(runningScene())), nullptr);
}

TEST_F(LevelMapTest, TheCommunityButtonStaysHidden) {
    openMap();
    engine::Node* community = findNamed(map(), "community");
    ASSERT_NE(community, nullptr);
    EXPECT_FALSE(community->isVisible());
    EXPECT_FALSE(map()->getIconNew()->isVisible());
    // This free function takes no map, yet the change shows on the icon of the map that is open
    // now.
    passmode::updateKTTip(true);
    EXPECT_TRUE(map()->getIconNew()->isVisible());
}

// A resource root holding everything of the build's tree but the level table.
class LevelMapWithoutTableTest : public LevelMapTest {
protected:
    // mkdtemp rewrites the X characters in place, hence the writable array. The folder goes to the
    // front of the search path, so its files win over those of the same name further back. The
    // share folder is made here because an ofstream creates no directories.
    void SetUp() override {
        LevelMapTest::SetUp();
        char pattern[] = "/tmp/jellyrun-notable-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        overlay = pattern;
        std::filesystem::create_directories(overlay + "/share");
        engine::FileUtils::getInstance().addSearchPath(overlay, true);
    }
    // Undoes SetUp in reverse: the first search path is dropped, then the folder is deleted, then
    // the base class cleans up. This relies on the overlay still being first, so a test must not
    // leave another path in front of it.
    void TearDown() override {
        std::vector<std::string> paths = engine::FileUtils::getInstance().getSearchPaths();
        paths.erase(paths.begin());
        engine::FileUtils::getInstance().setSearchPaths(paths);
        std::filesystem::remove_all(overlay);
        LevelMapTest::TearDown();
    }
    // The name is relative to the overlay and its folder must exist already. The temporary stream
    // closes at the end of the statement, so the text is on disk before the next line runs.
    void writeOverlay(const std::string& name, const std::string& text) {
        std::ofstream(overlay + "/" + name, std::ios::binary) << text;
    }
    std::string overlay;
};

TEST_F(LevelMapWithoutTableTest, AMalformedTableLocksEveryLevelAfterOneErrorLine) {
    // The stage elements are never closed, so the XML cannot be parsed. With twelve levels reached
    // in the record, the locks seen below come from the table and not from the player's progress.
    writeOverlay("share/stage.xml", "<stages><stage><stageid>0</stageid>");
    record()->setMaxLevel(12);
    testing::internal::CaptureStderr();
    openMap();
    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_NE(map(), nullptr);
    // Each error line ends in one newline, so counting newlines counts the lines; a message for
    // each of the levels would fail here.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("share/stage.xml"), std::string::npos) << errors;
    for (int index = 0; index < LevelLayer::kLevelButtons; ++index) {
        ASSERT_FALSE(isOpen(index)) << index;
        ASSERT_FALSE(hasLight(index)) << index;
    }
    EXPECT_EQ(map()->getTotalStars(), 0);
    tapButton(0);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(LevelMapWithoutTableTest, ALevelWithABrokenMapDoesNotOpen) {
    struct Case {
        const char* map;
        const char* names;
    };
    // The first file breaks off inside a tag and fails as a file. The second parses and has a full
    // title layer but no start layer, so the error names the layer instead.
    const Case cases[] = {
        {"<map", "share/map/m2.tmx: level 2: file"},
        {"<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"9\" height=\"9\" "
         "tilewidth=\"70\" tileheight=\"70\"><layer name=\"title\" width=\"9\" height=\"9\">"
         "<data encoding=\"csv\">1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
         "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
         "1,1,1,1,1,1</data></layer></map>",
         "share/map/m2.tmx: level 2: layer \"start\": missing"},
    };
    record()->setMaxLevel(3);
    std::filesystem::create_directories(overlay + "/share/map");
    for (const Case& c : cases) {
        // Both cases overwrite the same file, so the second error appears only if the map is read
        // from disk again.
        writeOverlay("share/map/m2.tmx", c.map);
        openMap();
        testing::internal::CaptureStderr();
        // Button indexes start at 0, so button 1 is level 2 and button 2, tapped at the end, is
        // level 3.
        tapButton(1);
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(detail(), nullptr) << c.names;
        EXPECT_EQ(toasts(), Strings{"This level is still locked."}) << c.names;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(c.names), std::string::npos) << errors;
        EXPECT_EQ(record()->getCurrentLevel(), 1) << "the record keeps the level played last";
    }
    tapButton(2);
    EXPECT_NE(detail(), nullptr) << "the next level's files are sound";
}

TEST_F(LevelMapWithoutTableTest, ARowWithoutCandiesDoesNotOpen) {
    std::string table = "<stages>";
    // The table holds levels 0 to 2 and only level 1 lacks its candy element. Level 2 opening at
    // the end shows that one bad row does not spoil the rows after it.
    for (int level = 0; level <= 2; ++level) {
        table += "<stage><stageid>" + std::to_string(level) +
                 "</stageid><move>20</move><onestar>1</onestar><twostar>2</twostar>"
                 "<threestar>3</threestar>" +
                 (level == 1 ? "" : "<candy>1,2,3</candy>") + "</stage>";
    }
    writeOverlay("share/stage.xml", table + "</stages>");
    record()->setMaxLevel(2);
    openMap();
    testing::internal::CaptureStderr();
    tapButton(0);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(toasts(), Strings{"This level is still locked."});
    EXPECT_NE(errors.find("share/stage.xml: level 1: candy: missing"), std::string::npos) << errors;
    tapButton(1);
    EXPECT_NE(detail(), nullptr);
}

}  // namespace

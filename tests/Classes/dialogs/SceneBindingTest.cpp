#include <fstream>
#include <functional>
#include <regex>

#include "DialogTest.h"
#include "GameData.h"
#include "GetCoinsLayout.h"
#include "GetJarsFreeLayer.h"
#include "MainScene.h"
#include "NewGameConfirmLayer.h"
#include "NoCoinsLayout.h"
#include "PauseLayer.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ControlButton.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameWinLayer.h"
#include "passmode/ShopLayer.h"
#include "support/LogCapture.h"

namespace {

const std::string kSources = std::string(JELLYRUN_TEST_FIXTURES) + "/../..";

// The line of `source` (a path from the repository's root) that holds `text`, counted from 1.
int lineHolding(const std::string& source, const std::string& text) {
    std::ifstream file(kSources + "/" + source);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.find(text) != std::string::npos) {
            return number;
        }
    }
    return 0;
}

engine::ControlButton* buttonNamed(engine::Node* root, const std::string& name) {
    return findNamedAs<engine::ControlButton>(root, name);
}

// A pause dialog's scene file whose "lbSound" is a picture and one of whose buttons has a title
// that no text file knows; it is found before the shipped one.
class BrokenSceneFileTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(JELLYRUN_TEST_FIXTURES) + "/dialogs/wrongkind", "", "share/Localized_en"});
    }
};

TEST_F(BrokenSceneFileTest, AMemberOfTheWrongKindIsLoggedWithItsSourceLineAndStaysNull) {
    testsupport::LogCapture capture;
    PauseLayer* dialog = PauseLayer::getLayer();
    std::string errors = capture.takeErrors();
    ASSERT_NE(dialog, nullptr) << errors;

    int line = lineHolding("Classes/PauseLayer.cpp", "sceneMember(\"lbSound\", lbSound)");
    ASSERT_GT(line, 0);
    EXPECT_EQ(errors, "Classes/PauseLayer: onAssignMember: line " + std::to_string(line) +
                          ": member \"lbSound\" is missing or not a label; it stays null\n");

    // The dialog goes on without it: the picture keeps its kind, the other label its text, and
    // a press that updates the labels' switches does not trip over the missing one.
    EXPECT_NE(findNamedAs<engine::Sprite>(dialog, "notALabel"), nullptr);
    auto* music = findNamedAs<engine::Label>(dialog, "musicLabel");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getString(), "Music");
    runPlainScene()->addChild(dialog, 50);
    tapOn(findNamed(dialog, "soundSwitch"));
    EXPECT_FALSE(GameData::getInstance()->isSoundOn());
    EXPECT_TRUE(findNamed(dialog, "soundOff")->isVisible());
}

TEST_F(BrokenSceneFileTest, AButtonWhoseTitleIsNoKnownKeyKeepsTheKey) {
    PauseLayer* dialog = PauseLayer::getLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(buttonNamed(dialog, "mystery")->getTitleForState(engine::ControlState::Normal),
              "no_such_key");
    // The pause dialog only translates: its titles keep the scene file's font, here a TTF one.
    engine::ControlButton* resume = buttonNamed(dialog, "resume");
    EXPECT_EQ(resume->getTitleForState(engine::ControlState::Normal), "Resume");
    EXPECT_EQ(resume->getTitleBMFontForState(engine::ControlState::Normal), "");
}

using SceneBindingTest = DialogTest;

TEST_F(SceneBindingTest, StyledDialogsTitleTheirButtonsWhiteInTheButtonFont) {
    GetJarsFreeLayer* styled = GetJarsFreeLayer::getLayer();
    ASSERT_NE(styled, nullptr);
    engine::ControlButton* ok = buttonNamed(styled, "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleForState(engine::ControlState::Normal), "Got it!");
    for (engine::ControlState state :
         {engine::ControlState::Normal, engine::ControlState::Highlighted}) {
        EXPECT_EQ(ok->getTitleColorForState(state), engine::Color3B::white());
        EXPECT_EQ(ok->getTitleBMFontForState(state), "passmode_font/font_button.fnt");
    }
}

// The shipped scene files and their classes agree: the reader logs every member its root does
// not take and every selector it does not resolve, so a load that logs nothing bound them all.
TEST_F(SceneBindingTest, EveryShippedScreenAndDialogBindsAllItsMembersAndSelectors) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> load;
    };
    const Case cases[] = {
        {"PauseLayer", [] { return PauseLayer::getLayer(); }},
        {"NewGameConfirmLayer", [] { return NewGameConfirmLayer::getLayer(); }},
        {"NoCoinsLayout", [] { return NoCoinsLayout::getLayer(); }},
        {"GetCoinsLayout", [] { return GetCoinsLayout::getLayer(); }},
        {"GetJarsFreeLayer", [] { return GetJarsFreeLayer::getLayer(); }},
        {"MainScene", [] { return MainScene::scene()->getChildren().front(); }},
        {"GameWinLayer", [] { return passmode::GameWinLayer::getLayer(0); }},
        {"GameFailLayer", [] { return passmode::GameFailLayer::getLayer(); }},
        {"GameBack", [] { return passmode::GameBackLayer::getLayer(2, nullptr); }},
        {"AddHeartLayer", [] { return passmode::AddHeartLayer::getLayer(); }},
        {"ShopLayer", [] { return passmode::ShopLayer::getLayer(); }},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture capture;
        engine::Node* loaded = c.load();
        std::string errors = capture.takeErrors();
        EXPECT_NE(loaded, nullptr) << c.name;
        EXPECT_EQ(errors, "") << c.name;
    }
}

TEST_F(SceneBindingTest, OnlyTheClassOwnNamesAreBoundOrResolved) {
    engine::RefPtr<PauseLayer> dialog(PauseLayer::getLayer());
    ASSERT_TRUE(dialog);
    engine::RefPtr<engine::Node> node(engine::Node::create());
    EXPECT_FALSE(dialog->onAssignMember(dialog.get(), "lbsound", node.get()))
        << "names are compared exactly";
    EXPECT_FALSE(dialog->onAssignMember(node.get(), "lbSound", node.get()))
        << "another target's member";
    EXPECT_TRUE(dialog->onAssignMember(dialog.get(), "layerButtons", node.get()));

    EXPECT_TRUE(dialog->onResolveControlSelector(dialog.get(), "onButtonClicked"));
    EXPECT_FALSE(dialog->onResolveControlSelector(dialog.get(), "onConfirmClicked"));
    EXPECT_FALSE(dialog->onResolveControlSelector(node.get(), "onButtonClicked"));
    EXPECT_FALSE(dialog->onResolveMenuItemSelector(dialog.get(), "onButtonClicked"));
}

}  // namespace

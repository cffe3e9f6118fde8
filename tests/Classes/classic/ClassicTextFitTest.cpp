// The classic mode's words in both shipped languages fit the places the layout gives them:
// captions inside their pills and panels, button titles on their buttons, toasts on their
// background, the brush chooser's caption on two lines above its gems.
#include "Classes/classic/ClassicTest.h"
#include "PauseLayer.h"
#include "engine/widgets/ControlButton.h"
#include "support/ScreenBox.h"

namespace {

using testsupport::fitsAcross;
using testsupport::screenBox;

class ClassicTextFitTest : public ClassicTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ClassicTest::SetUp();
        const std::string language = GetParam();
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
        PurgeLocalizedStringCached();
        engine::FileUtils::getInstance().setSearchPaths(
            {"", "share/Localized_" + language, "share/Localized_en"});
    }

    GameScene* startRun() {
        storeRun(boardOf({"0123401234", "1234012340"}), 12345, 8);
        GameData::getInstance()->setHighScore(98765);
        return startClassic(true);
    }
};

TEST_P(ClassicTextFitTest, CaptionsFitTheirPillsAndPanels) {
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(fitsAcross(findNamed(layer, "lbStageLabel"), findNamed(layer, "stagePill")));
    EXPECT_TRUE(fitsAcross(findNamed(layer, "lbTargetLabel"), findNamed(layer, "targetPill")));
    EXPECT_TRUE(fitsAcross(layer->getTargetLabel(), findNamed(layer, "targetPill")));
    EXPECT_TRUE(fitsAcross(layer->getScoreLabel(), findNamed(layer, "scorePill")));

    // The best score's caption sits between the pause button and the coin.
    const engine::Rect best = screenBox(findNamed(layer, "lbHighScoreLabel"));
    EXPECT_GT(best.getMinX(), screenBox(findNamed(layer, "pauseButton")).getMaxX());
    EXPECT_LT(best.getMaxX(), screenBox(findNamed(layer, "getCoinsButton")).getMinX());

    // The stage-end captions keep to the panel's left half; the figures take the right.
    engine::Node* panel = findNamed(layer, "finishPanel");
    for (const char* caption : {"lbLeftCaption", "lbBonusCaption"}) {
        EXPECT_TRUE(fitsAcross(findNamed(layer, caption), panel)) << caption;
        EXPECT_LE(screenBox(findNamed(layer, caption)).getMaxX(), screenBox(panel).getMidX())
            << caption;
    }
}

TEST_P(ClassicTextFitTest, TheBrushCaptionTakesTwoLinesAboveItsGems) {
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    auto* caption = findNamedAs<engine::Label>(layer, "lbPropLayerInfo");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(fitsAcross(caption, findNamed(layer, "propPanel")));
    // Two lines of 12-point text; a third would mean a sentence broke where it should not.
    EXPECT_LE(caption->getContentSize().height, 2.5f * 12 * 1.25f);
    EXPECT_GT(screenBox(caption).getMinY(), screenBox(findNamed(layer, "brushColour0")).getMaxY());
}

TEST_P(ClassicTextFitTest, ToastsFitTheirBackground) {
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    for (const char* key :
         {"game_prop_brush_hint", "main_heart_notify_on", "main_heart_notify_off", "desktop_rate",
          "desktop_feedback", "desktop_more_games", "desktop_share"}) {
        Toast::showIn(layer, LocalizedString(key, nullptr), 0.5f);
        engine::Node* toast = nullptr;
        for (engine::Node* child : layer->getChildren()) {
            toast = toastLabelOf(child) != nullptr ? child : toast;
        }
        ASSERT_NE(toast, nullptr) << key;
        engine::Node* background = nullptr;
        for (engine::Node* part : toast->getChildren()) {
            background = dynamic_cast<engine::Label*>(part) == nullptr ? part : background;
        }
        EXPECT_TRUE(fitsAcross(toastLabelOf(toast), background)) << key;
        toast->removeFromParent();
    }
}

TEST_P(ClassicTextFitTest, PauseDialogWordsFitTheirButtonsAndSwitches) {
    GameScene* layer = startRun();
    ASSERT_NE(layer, nullptr);
    layer->addChild(PauseLayer::getLayer(), 100);
    driver.stepSeconds(0.5);
    auto* resume = findNamedAs<engine::ControlButton>(layer, "resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(fitsAcross(resume->getTitleLabel(), resume));
    EXPECT_TRUE(fitsAcross(findNamed(layer, "exitCaption"), findNamed(layer, "exit")));
    auto* title = findNamedAs<engine::Label>(layer, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), LocalizedString("pause_title_paused", nullptr))
        << "over a stage the dialog pauses it";
    EXPECT_TRUE(fitsAcross(title, findNamed(layer, "panel")));
    // Each switch's word stays within its half of the panel.
    engine::Node* panel = findNamed(layer, "layerButtons");
    const float middle = screenBox(panel).getMidX();
    EXPECT_LT(screenBox(findNamed(layer, "soundLabel")).getMaxX(), middle);
    EXPECT_GT(screenBox(findNamed(layer, "musicLabel")).getMinX(), middle);
}

INSTANTIATE_TEST_SUITE_P(Languages, ClassicTextFitTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

/*
 * Drives the pause dialog over a plain screen, where it serves as the settings, and checks its
 * texts, layout, switches and closing buttons. Most tests open the dialog, press a button by its
 * name in the scene file, and compare what is visible with what GameData stores and what the audio
 * log recorded. Clicks add up over a test unless the log is cleared, so the expected counts are
 * running totals.
 */
#include "DialogTest.h"
#include "GameData.h"
#include "PauseLayer.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

class PauseLayerTest : public DialogTest {
protected:
    // The pause dialog over a plain screen, as a player sees it.
    PauseLayer* open() {
        engine::Scene* scene = runPlainScene();
        PauseLayer* dialog = PauseLayer::getLayer();
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns one.
        EXPECT_NE(dialog, nullptr);
        scene->addChild(dialog, 50);
        driver.stepFrames(1);
        return dialog;
    }

    bool shown(const std::string& name) {
        engine::Node* node = findNamed(runningScene(), name);
        EXPECT_NE(node, nullptr) << name;
        // A missing node has already failed the test above; returning false here avoids a null
        // dereference and lets the remaining checks run.
        return node != nullptr && node->isVisible();
    }

    void press(const std::string& name) {
        tapOn(findNamed(runningScene(), name));
        driver.stepFrames(1);
    }

    std::vector<engine::AudioCall::Kind> musicCalls() {
        std::vector<engine::AudioCall::Kind> kinds;
        for (const engine::AudioCall& call : audio().calls()) {
            // Button clicks are effects, so dropping them leaves a list that can be compared whole
            // with the expected music calls.
            if (call.kind != engine::AudioCall::Kind::PlayEffect) {
                kinds.push_back(call.kind);
            }
        }
        return kinds;
    }
};

TEST_F(PauseLayerTest, OpensWithItsTextsAndTheSwitchesAsStored) {
    struct Case {
        bool sound, music;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        // Both settings are stored before open(), since the test is about the state the dialog
        // shows when it is created.
        GameData::getInstance()->setSoundOn(c.sound);
        GameData::getInstance()->setMusicOn(c.music);
        PauseLayer* dialog = open();
        EXPECT_EQ(shown("soundOff"), !c.sound) << c.sound << c.music;
        EXPECT_EQ(shown("musicOff"), !c.music) << c.sound << c.music;
        EXPECT_EQ(findNamedAs<engine::Label>(dialog, "soundLabel")->getString(), "Sound");
        EXPECT_EQ(findNamedAs<engine::Label>(dialog, "musicLabel")->getString(), "Music");
        EXPECT_TRUE(
            findNamedAs<engine::Sprite>(dialog, "exitCaption")
                ->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                    "text/text_option_quit.png")))
            << "away from the classic scene the exit is a plain quit";
    }
}

// Where a node shows on the screen, in design points.
engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Converting both corners to world space takes in the scale and offset of every ancestor. The
    // result is a proper box only for a node that is neither rotated nor mirrored.
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low, engine::Size(high.x - low.x, high.y - low.y));
}

TEST_F(PauseLayerTest, ATitleAtTheTopOfThePanelSaysWhatTheDialogIs) {
    PauseLayer* dialog = open();
    auto* title = findNamedAs<engine::Label>(dialog, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Settings") << "away from a stage it holds the settings";
    const engine::Rect panel = screenBox(findNamed(dialog, "panel"));
    const engine::Rect words = screenBox(title);
    EXPECT_GT(words.size.width, 0);
    // Together with the next check this puts the title's top edge between 8 and 32 points below
    // the panel's: with a panel top of 400, above 368 and below 392.
    EXPECT_LT(panel.getMaxY() - words.getMaxY(), 32) << "no empty band over the title";
    EXPECT_LT(words.getMaxY(), panel.getMaxY() - 8);
    EXPECT_GT(words.getMinY(), screenBox(findNamed(dialog, "soundSwitch")).getMaxY());
    EXPECT_NEAR(words.getMidX(), panel.getMidX(), 1);
}

TEST_F(PauseLayerTest, TheSoundSwitchFlipsTheSettingItsPictureAndTheClick) {
    open();
    // The click follows the setting as it was before the press. Press one clicks and turns sound
    // off, press two is silent and turns it on, press three clicks and turns it off, and resume is
    // silent, which makes 2.
    press("soundSwitch");
    EXPECT_EQ(clicksHeard(), 1) << "sound was on when it was pressed";
    EXPECT_FALSE(GameData::getInstance()->isSoundOn());
    EXPECT_TRUE(shown("soundOff"));

    press("soundSwitch");
    EXPECT_EQ(clicksHeard(), 1) << "sound was off when it was pressed";
    EXPECT_TRUE(GameData::getInstance()->isSoundOn());
    EXPECT_FALSE(shown("soundOff"));

    press("soundSwitch");
    press("resume");
    EXPECT_EQ(clicksHeard(), 2) << "no click while sound is off";
    EXPECT_EQ(findNamed(runningScene(), "resume"), nullptr);
}

TEST_F(PauseLayerTest, TheMusicSwitchStopsAndRestartsTheMenuMusic) {
    open();
    // Forgets what was recorded while opening, so that the stop is the only music call in the list
    // below.
    audio().clear();
    press("musicSwitch");
    EXPECT_FALSE(GameData::getInstance()->isMusicOn());
    EXPECT_TRUE(shown("musicOff"));
    EXPECT_EQ(musicCalls(), std::vector{engine::AudioCall::Kind::StopMusic});

    press("musicSwitch");
    EXPECT_TRUE(GameData::getInstance()->isMusicOn());
    EXPECT_FALSE(shown("musicOff"));
    EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg1.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    EXPECT_EQ(clicksHeard(), 2);
}

TEST_F(PauseLayerTest, ResumeAndExitCloseTheDialogOverAPlainScreen) {
    for (const char* button : {"resume", "exit"}) {
        open();
        press(button);
        // The node named layerButtons is part of the dialog, so its absence from the scene shows
        // that the dialog is gone.
        EXPECT_EQ(findNamed(runningScene(), "layerButtons"), nullptr) << button;
        EXPECT_NE(runningScene(), nullptr) << button << ": the screen below stays";
    }
    EXPECT_EQ(clicksHeard(), 2);
}

TEST_F(PauseLayerTest, ButtonsWithoutAnActionOnlyClick) {
    PauseLayer* dialog = open();
    for (int tag : {4, 5, 6, 99}) {
        // The handler is called directly with a bare node, as it tells buttons apart by tag; the
        // RefPtr keeps the sender alive during the call.
        engine::RefPtr<engine::Node> sender(engine::Node::create());
        sender->setTag(tag);
        dialog->onButtonClicked(sender.get(), engine::ControlEvent::TouchUpInside);
    }
    EXPECT_EQ(clicksHeard(), 4);
    EXPECT_EQ(dialog->getParent(), runningScene());
    EXPECT_TRUE(GameData::getInstance()->isSoundOn());
    EXPECT_TRUE(GameData::getInstance()->isMusicOn());
}

}  // namespace

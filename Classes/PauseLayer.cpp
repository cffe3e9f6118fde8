/*
 * Shows the sound and music switches and an exit that adapts to the screen below, which is found
 * by testing the dialog's parent. Loading binds the nodes, sets the texts and shows the stored
 * settings; entering then picks the title and exit caption. Each press goes through
 * onButtonClicked, which tells the buttons apart by tag. The settings live in GameData, and the
 * switch pictures are redrawn from there after each change.
 */
#include "PauseLayer.h"

#include "ClassicEntry.h"
#include "DialogButtons.h"
#include "GameData.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"
#include "passmode/GameScene.h"
#include "passmode/LevelLayer.h"

PauseLayer* PauseLayer::getLayer() {
    return SceneFile::loadLayer<PauseLayer, PauseLayerLoader>("PauseLayer.ccbi", "PauseLayer");
}

PauseLayer* PauseLayer::create() {
    return createGameLayer<PauseLayer>();
}

// The title and caption depend on the parent, which is not there yet while the file is read, so
// they are chosen here and not in onNodeLoaded.
void PauseLayer::onEnter() {
    BaseLayer::onEnter();
    if (!layerButtons) {
        return;
    }
    // Over a stage the dialog pauses it; elsewhere it holds the settings.
    if (auto* title = dynamic_cast<engine::Label*>(layerButtons->getChildByName("title"))) {
        title->setString(LocalizedString(
            isOverClassicScene() ? "pause_title_paused" : "pause_title_settings", nullptr));
    }
    // The exit's caption is a picture and not a text, so its sprite frame is swapped to match what
    // exitScreen will do.
    if (auto* caption =
            dynamic_cast<engine::Sprite*>(layerButtons->getChildByTag(kTagExitCaption))) {
        caption->setSpriteFrame(isOverClassicScene() ? "text/btn_save.png"
                                                     : "text/text_option_quit.png");
    }
}

std::function<void(engine::Ref*, engine::ControlEvent)> PauseLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &PauseLayer::onButtonClicked));
}

bool PauseLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                engine::Node* node) {
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("layerButtons", layerButtons),
                            sceneMember("lbSound", lbSound), sceneMember("lbMusic", lbMusic));
}

void PauseLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::localizeTitles(layerButtons.get());
    if (lbSound) {
        lbSound->setString(LocalizedString("puase_sound", nullptr));
    }
    if (lbMusic) {
        lbMusic->setString(LocalizedString("puase_music", nullptr));
    }
    // Brings the "off" pictures in line with the stored settings before the dialog is first shown.
    updateToggleButtons();
}

void PauseLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    // Leaving a screen may take the dialog's last owner with it.
    engine::RefPtr<PauseLayer> keepAlive(this);
    GameData* record = GameData::getInstance();
    switch (DialogButtons::pressedTag(sender)) {
        case kTagExit:
            // The exit must come before the removal: exitScreen decides by getParent(), which is
            // null once the dialog has been removed.
            exitScreen();
            removeFromParent();
            break;
        case kTagSound:
            record->setSoundOn(!record->isSoundOn());
            updateToggleButtons();
            break;
        case kTagMusic:
            record->setMusicOn(!record->isMusicOn());
            // Read after the flip, so this is the new setting. Music that was off over a level is
            // now on and starts with bg2; over the main menu it starts with bg1.
            if (record->isMusicOn()) {
                engine::Audio::getInstance().playBackgroundMusic(
                    isOverPlay() ? "sounds/bg2.mp3" : "sounds/bg1.mp3", true);
            } else {
                engine::Audio::getInstance().stopBackgroundMusic();
            }
            updateToggleButtons();
            break;
        case kTagResume:
            removeFromParent();
            break;
        default:
            break;
    }
}

void PauseLayer::updateToggleButtons() {
    if (!layerButtons) {
        return;
    }
    GameData* record = GameData::getInstance();
    if (engine::Node* soundOff = layerButtons->getChildByTag(kTagSoundOff)) {
        soundOff->setVisible(!record->isSoundOn());
    }
    if (engine::Node* musicOff = layerButtons->getChildByTag(kTagMusicOff)) {
        musicOff->setVisible(!record->isMusicOn());
    }
}

bool PauseLayer::isOverClassicScene() const {
    return ClassicEntry::isClassicScene(getParent());
}

// The cast gives null for a null parent, so a dialog without one does not count as being over a
// level.
bool PauseLayer::isOverPlay() const {
    return isOverClassicScene() || dynamic_cast<passmode::GameScene*>(getParent()) != nullptr;
}

// Tries the kinds of screen in turn: the classic scene is left through ClassicEntry, the level
// list goes to the main menu, the main menu ends the app, and a level runs its own onBack. Over
// another kind of parent nothing happens here, and the caller just closes the dialog.
void PauseLayer::exitScreen() {
    engine::Node* parent = getParent();
    if (ClassicEntry::isClassicScene(parent)) {
        ClassicEntry::leaveClassicScene(parent);
    } else if (dynamic_cast<passmode::LevelLayer*>(parent) != nullptr) {
        engine::Director::getInstance().replaceScene(MainScene::scene());
    } else if (dynamic_cast<MainScene*>(parent) != nullptr) {
        engine::Director::getInstance().end();
    } else if (auto* level = dynamic_cast<passmode::GameScene*>(parent)) {
        level->onBack();
    }
}

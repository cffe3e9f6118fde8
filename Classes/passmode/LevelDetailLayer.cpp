/*
 * Fills the level dialog in two stages and handles its buttons. While the scene file loads,
 * members are bound and the stars are set from the record's current level; once the dialog enters
 * the scene, the title and best score are set from its own level. The two agree only if the caller
 * stores the current level in the record before asking for the dialog, as the level map does.
 */
#include "passmode/LevelDetailLayer.h"

#include "DialogButtons.h"
#include "LocalizedString.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "engine/labels/Label.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

namespace passmode {

namespace {

constexpr int kStarCount = 3;

}  // namespace

LevelDetailLayer* LevelDetailLayer::getLayer(int level) {
    LevelDetailLayer* dialog = SceneFile::loadLayer<LevelDetailLayer, LevelDetailLayerLoader>(
        "passmode/LevelDetailLayer.ccbi", "LevelDetailLayer");
    if (dialog != nullptr) {
        dialog->level = level;
    }
    return dialog;
}

LevelDetailLayer* LevelDetailLayer::create() {
    return createGameLayer<LevelDetailLayer>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> LevelDetailLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(
        this, target, name, sceneSelector("onButtonClicked", &LevelDetailLayer::onButtonClicked));
}

bool LevelDetailLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                      engine::Node* node) {
    // For another target the bindings are not tried and the answer is false.
    return target == this &&
           bindSceneMembers(
               node, memberName, sceneMember("layerButtons", layerButtons),
               sceneMember("starLayer", starLayer), sceneMember("lbScoreTarget", lbScoreTarget),
               sceneMember("lbTargetType", lbTargetType), sceneMember("lbTitle", lbTitle),
               sceneMember("lbBestScore", lbBestScore));
}

// Runs while the file is read, before getLayer stores the level, so it reads the record's.
void LevelDetailLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(layerButtons.get());
    PassGameData* record = PassGameData::getInstance();
    int current = record->getCurrentLevel();
    const LevelItem* row = record->getLevelItem(current);
    // A level without a row shows no stars.
    int stars = row == nullptr ? 0 : row->starsForScore(record->getLevelMaxScore(current));
    if (starLayer) {
        // The star nodes carry the tags 0 to 2, so two stars show tags 0 and 1 and hide tag 2.
        for (int tag = 0; tag < kStarCount; ++tag) {
            if (engine::Node* star = starLayer->getChildByTag(tag)) {
                star->setVisible(tag < stars);
            }
        }
    }
}

// By now getLayer has stored the level, so the labels can use it. Without a row the title keeps
// its text from the file, while the best score is still written.
void LevelDetailLayer::onEnter() {
    BaseLayer::onEnter();
    PassGameData* record = PassGameData::getInstance();
    const LevelItem* row = record->getLevelItem(level);
    if (lbTitle && row != nullptr) {
        lbTitle->setString(formatted(LocalizedString("level_number", nullptr), row->stageid));
    }
    if (lbBestScore) {
        lbBestScore->setString(formatted(LocalizedString("level_best_score", nullptr),
                                         record->getLevelMaxScore(level)));
    }
}

void LevelDetailLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    switch (DialogButtons::pressedTag(sender)) {
        case kTagClose:
            removeFromParent();
            break;
        case kTagPlay:
            // Play takes no level from the dialog; it relies on the record's current level.
            LevelScreens::playCurrentLevel();
            break;
        default:
            break;
    }
}

}  // namespace passmode

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Classes/RecordingJavaBridge.h"
#include "LocalizedString.h"
#include "Toast.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/labels/Label.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneSearch.h"
#include "support/HeadlessEngineTest.h"

using harness::findNamed;
using harness::findNamedAs;

// The label of `node` when it is a toast (a child at the toasts' z-order), else null.
inline engine::Label* toastLabelOf(engine::Node* node) {
    if (node->getLocalZOrder() != Toast::kZOrder) {
        return nullptr;
    }
    for (engine::Node* part : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(part)) {
            return label;
        }
    }
    return nullptr;
}

// The texts of the toasts showing under `parent`, bottom to top.
inline std::vector<std::string> toastsUnder(engine::Node* parent) {
    std::vector<std::string> texts;
    for (engine::Node* child : parent->getChildren()) {
        if (engine::Label* label = toastLabelOf(child)) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

// The game's screens as a player meets them: the headless engine stepping real frames and the
// game's headless harness (the SDL back end's decoder and rasteriser, the build's generated
// resource tree with the shipped scene files and texts in English, a fresh store file in a
// temporary folder, recorded sound), with recorders for the messages to the Java side and the
// analytics events.
class DialogTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        game.emplace(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, std::nullopt});
        ASSERT_TRUE(game->isReady());
        folder = game->getFolder();
        ASSERT_TRUE(game->loadSharedFiles());
        // The game's plugin, when an earlier test launched the game, comes back afterwards.
        launchedAnalytics = g_pAnalytics;
        g_pAnalytics = &analytics;
    }

    void TearDown() override {
        driver.finish();
        g_pAnalytics = launchedAnalytics;
        game.reset();
        HeadlessEngineTest::TearDown();
    }

    engine::RecordingAudio& audio() { return game->audio(); }

    int clicksHeard() {
        int clicks = 0;
        for (const std::string& file : audio().effectsPlayed()) {
            clicks += file == "sounds/button_click.wav" ? 1 : 0;
        }
        return clicks;
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const engine::AnalyticsRecord& record : analytics.recordedEvents()) {
            if (record.kind == engine::AnalyticsRecord::Kind::Event) {
                names.push_back(record.name);
            }
        }
        return names;
    }

    // A tap in the middle of a node, where a player would put the finger.
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tapOn(node);
    }

    // A plain screen for a dialog to open over.
    engine::Scene* runPlainScene() { return driver.runScene(); }

    engine::Scene* runningScene() const { return game->runningScene(); }

    std::optional<harness::HeadlessGame> game;
    std::string folder;
    engine::AnalyticsPlugin analytics;
    engine::AnalyticsPlugin* launchedAnalytics = nullptr;
    RecordingJavaBridge java;
};

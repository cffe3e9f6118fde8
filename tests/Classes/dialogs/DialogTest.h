#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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
#include "engine/render/FontRasterizer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlFontRasterizer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "support/HeadlessEngineTest.h"

// The first node of that name in the tree under `root`, searched depth first.
inline engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr || root->getName() == name) {
        return root;
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The same, as the kind it must be (null when it is another).
template <typename Kind>
Kind* findNamedAs(engine::Node* root, const std::string& name) {
    return dynamic_cast<Kind*>(findNamed(root, name));
}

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

// The game's screens as a player meets them: the headless engine stepping real frames, pictures
// and text through the SDL back end's decoder and rasteriser, the build's generated resource tree
// with the shipped scene files and texts (English), a fresh store file in a temporary folder, and
// recorders for the sound, the messages to the Java side and the analytics events.
class DialogTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        engine::sdl::installImageCodec();
        engine::FontRasterizer::setInstance(&fonts);
        char pattern[] = "/tmp/jellyrun-dialogs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::UserDefault::getInstance().openFile(folder + "/UserDefault.sqlite");

        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [] { return std::string("en"); };
        engine::platform::setHooks(hooks);
        PurgeLocalizedStringCached();

        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(JELLYRUN_RESOURCE_DIR);
        // The game's search paths on an English device: worded pictures live in the language's
        // folder.
        files.setSearchPaths({"", "share/Localized_en"});
        ASSERT_TRUE(files.loadFilenameLookupDictionaryFromFile("fileLookup.plist"));
        // The start-up's sheet: the pictures the game takes from the frame cache by name.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist"));

        engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
        // The game's plugin, when an earlier test launched the game, comes back afterwards.
        launchedAnalytics = g_pAnalytics;
        g_pAnalytics = &analytics;
    }

    void TearDown() override {
        driver.finish();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::FontRasterizer::setInstance(nullptr);
        g_pAnalytics = launchedAnalytics;
        engine::Audio::setInstance(nullptr);
        PurgeLocalizedStringCached();
        engine::platform::resetHooks();
        engine::UserDefault::getInstance().openFile(folder + "/closed.sqlite");
        std::filesystem::remove_all(folder);
        HeadlessEngineTest::TearDown();
    }

    engine::RecordingAudio& audio() {
        return static_cast<engine::RecordingAudio&>(engine::Audio::getInstance());
    }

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
        const engine::Size size = node->getContentSize();
        driver.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // A plain screen for a dialog to open over.
    engine::Scene* runPlainScene() { return driver.runScene(); }

    engine::Scene* runningScene() const {
        return engine::Director::getInstance().getRunningScene();
    }

    std::string folder;
    engine::sdl::SdlFontRasterizer fonts;
    engine::AnalyticsPlugin analytics;
    engine::AnalyticsPlugin* launchedAnalytics = nullptr;
    RecordingJavaBridge java;
};

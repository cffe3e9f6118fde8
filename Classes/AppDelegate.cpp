#include "AppDelegate.h"

#include <string>
#include <vector>

#include "DeviceLanguage.h"
#include "GameData.h"
#include "JavaBridge.h"
#include "MainScene.h"
#include "MessageBridge.h"
#include "ProgressSaver.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "passmode/PassGameData.h"

engine::AnalyticsPlugin* g_pAnalytics = nullptr;

namespace {

// Tall screens with a notch get a taller design area shown whole; every other screen keeps the
// base width and lets the visible height follow the screen's shape.
void chooseDesignResolution(engine::Director& director) {
    const engine::Size frame = director.getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) {
        engine::logError("AppDelegate: the view has no size yet, using the base design size");
        director.setDesignResolutionSize(AppDelegate::kBaseDesignWidth,
                                         AppDelegate::kBaseDesignHeight,
                                         engine::ResolutionPolicy::FixedWidth);
        return;
    }
    const float ratio = frame.height / frame.width;
    JavaBridge* java = JavaBridge::getInstalled();
    if (static_cast<double>(ratio) > 1.8 && java != nullptr && java->isNotch()) {
        director.setDesignResolutionSize(AppDelegate::kBaseDesignWidth,
                                         ratio * AppDelegate::kBaseDesignWidth - 54.0f,
                                         engine::ResolutionPolicy::ShowAll);
    } else {
        director.setDesignResolutionSize(AppDelegate::kBaseDesignWidth,
                                         AppDelegate::kBaseDesignHeight,
                                         engine::ResolutionPolicy::FixedWidth);
    }
}

std::vector<std::string> searchPathsForLanguage() {
    std::vector<std::string> paths{"./"};
    if (isDeviceLanguageChinese()) {
        paths.push_back("share/Localized_zh");
    }
    paths.push_back("share/Localized_en");
    return paths;
}

}  // namespace

bool AppDelegate::loadSharedFiles() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths(searchPathsForLanguage());
    const bool lookup = files.loadFilenameLookupDictionaryFromFile("fileLookup.plist");
    // Pictures that any screen may take by frame name (the toast's background among them). The
    // sheet is decoded only when a frame no single picture file stands for is first needed, so
    // the main menu comes up without it.
    const bool sheet =
        engine::SpriteFrameCache::getInstance().addSpriteFramesWhenNeeded("ui.plist");
    return lookup && sheet;
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (g_pAnalytics == nullptr) {
        g_pAnalytics = new engine::AnalyticsPlugin();
    }
    engine::Director& director = engine::Director::getInstance();
    // The view is the director's own: the back end has given it the frame's size already.
    chooseDesignResolution(director);

    loadSharedFiles();
    director.setContentScaleFactor(2);
    director.setAnimationInterval(1.0 / 60);
    engine::Scene* first = MainScene::scene();
    // A scene file that fails to load leaves its scene empty. The reader has said which file is
    // missing or damaged; a black screen would not.
    if (first->getChildrenCount() == 0) {
        engine::logError("AppDelegate: the first scene MainScene.ccbi cannot be shown from '%s'",
                         engine::FileUtils::getInstance().getResourceRoot().c_str());
        return false;
    }
    director.runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::Audio& audio = engine::Audio::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->stopSession();
    }

    passmode::PassGameData* pass = passmode::PassGameData::getInstance();
    if (pass->getLifeCount() <= passmode::PassGameData::kMaxLives - 1 && pass->isNotify()) {
        MessageBridge::sendMessage("canncelAllAlarm");
        MessageBridge::sendMessage("startAlarm",
                                   {{"delaySeconds", std::to_string(pass->getFullLivesDelay())}});
    }
    // The system may end a backgrounded app without warning: the progress in play is written
    // and everything written must be on disk by now.
    ProgressSaver::saveNow();
    engine::UserDefault::getInstance().onEnterBackground();
}

void AppDelegate::applicationWillQuit() {
    ProgressSaver::saveNow();
    engine::UserDefault::getInstance().flush();
}

void AppDelegate::applicationWillEnterForeground() {
    MessageBridge::sendMessage("canncelAllAlarm");
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->startSession("");
    }
    engine::Director::getInstance().startAnimation();
    if (GameData::getInstance()->isMusicOn()) {
        engine::Audio& audio = engine::Audio::getInstance();
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
    }
}

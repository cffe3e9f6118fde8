#pragma once

#include "engine/director/Application.h"
#include "engine/math/Geometry.h"

namespace engine {
class AnalyticsPlugin;
}

// The game's application object: configures the view and the asset search paths once the
// engine has launched, runs the first scene, and handles the app leaving and returning to the
// screen. Holds no state of its own. The engine calls it on the main thread.
class AppDelegate : public engine::Application {
public:
    static constexpr float kBaseDesignWidth = 320;
    static constexpr float kBaseDesignHeight = 480;

    AppDelegate() = default;

    // The files every screen needs, as the launch sets them: the search paths for the device's
    // language, the file-name lookup table and the shared picture sheet. False when either file
    // is missing (the launch goes on without it, as a phone would).
    static bool loadSharedFiles();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The app is about to end (its window closed): what is in play is saved and the store
    // reaches the disk.
    void applicationWillQuit();
};

// Analytics events of the whole game go through this plugin; made at launch, never destroyed.
extern engine::AnalyticsPlugin* g_pAnalytics;

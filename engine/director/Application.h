#pragma once

#include <string>

namespace engine {

// The one application object of the process: the game derives from it, creates exactly one
// instance before the engine launches and keeps it for the process's life. The back end calls
// the three lifecycle operations on the main thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live instance, or null when none exists.
    static Application* getInstance();

    // Called once the engine is ready (view and director exist); answers false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app left the screen: stop the frame loop, save what must survive.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The device language as a short code ("en", "zh", ...).
    std::string getCurrentLanguage() const;
};

}  // namespace engine

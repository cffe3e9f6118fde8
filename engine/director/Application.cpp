/*
 * Keeps one process-wide pointer to the application object, set on construction and cleared on
 * destruction, and asks the platform for the language.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

Application* gInstance = nullptr;

}  // namespace

Application::Application() {
    if (gInstance) {
        logError("Application: a second application object replaces the first");
    }
    gInstance = this;
}

Application::~Application() {
    // An object that was already replaced must not clear its successor's pointer.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

Application* Application::getInstance() {
    return gInstance;
}

std::string Application::getCurrentLanguage() const {
    return platform::deviceLanguage();
}

}  // namespace engine

/*
 * Takes the game's JSON messages for the Java side, logs them, appends them to a file if a path
 * was given, and answers entries listed as phone-only with a toast in the running scene.
 */
#include "DesktopJavaBridge.h"

#include <jansson.h>

#include "LocalizedString.h"
#include "Toast.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

struct PhoneOnlyEntry {
    const char* message;
    const char* text;  // key of the toast's text
};

const PhoneOnlyEntry kPhoneOnlyEntries[] = {
    {"startRate", "desktop_rate"},
    {"startFeedback", "desktop_feedback"},
    {"startExchangeAd", "desktop_more_games"},
    {"startShare", "desktop_share"},
};

constexpr float kToastSeconds = 1.5f;

std::string messageName(const std::string& message) {
    // Text that is not valid JSON gives a null root, which the jansson calls below accept, so the
    // result is an empty name that matches no entry.
    json_t* root = json_loads(message.c_str(), 0, nullptr);
    const char* name = json_string_value(json_object_get(root, "calling_method_name"));
    // Copied before the decref, because name points into the JSON tree.
    std::string result = name != nullptr ? name : "";
    json_decref(root);
    return result;
}

void answerPhoneOnlyEntry(const std::string& message) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    std::string name = messageName(message);
    for (const PhoneOnlyEntry& entry : kPhoneOnlyEntries) {
        if (name == entry.message) {
            Toast::showIn(scene, LocalizedString(entry.text, nullptr), kToastSeconds);
        }
    }
}

}  // namespace

DesktopJavaBridge::DesktopJavaBridge(bool notch, const std::string& logPath)
    : notch(notch), logPath(logPath) {
    if (!logPath.empty()) {
        file.open(logPath, std::ios::app);
        // A failed open leaves the stream in a failed state, so receiveCppMessage() skips the file
        // and still logs and answers.
        if (!file) {
            engine::logError("DesktopJavaBridge: cannot append to bridge log '%s'",
                             logPath.c_str());
        }
    }
}

void DesktopJavaBridge::receiveCppMessage(const std::string& message) {
    engine::log("bridge -> java: %s", message.c_str());
    if (file) {
        file << message << '\n';
        file.flush();
    }
    answerPhoneOnlyEntry(message);
}

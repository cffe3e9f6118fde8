// Test-only entry points of the JVM harness: the engine thread's frame work and a handful of
// operations run on that thread, so the harness can set up and read the game's state.

#include <jni.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdHelper.h"
#include "GameData.h"
#include "JavaBridge.h"
#include "JniHelper.h"
#include "MainThreadCall.h"
#include "ShareCallback.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Application.h"
#include "engine/store/UserDefault.h"
#include "passmode/PassGameData.h"

namespace {

class ShareRecorder : public ShareCallback {
public:
    void onUmShared(int code, const char* platform) override {
        if (!heard.empty()) {
            heard += "|";
        }
        heard += std::to_string(code) + ":" + platform;
    }
    std::string heard;
};

ShareRecorder* shares = nullptr;

// Every way a call into Java can fail, each answered false, then a sound call that must still
// work: a Java exception left pending would break it.
std::string callFaults() {
    const char* faults = "org/quillfen/game/Faults";
    const char* activity = "org/quillfen/game/MainActivity";
    const char* activityGetter = "()Lorg/quillfen/game/MainActivity;";
    bool answer = true;
    const bool failed[] = {
        JniHelper::callStaticVoidStringMethod("org/quillfen/game/Missing", "any", "x"),
        JniHelper::callStaticVoidStringMethod(faults, "missing", "x"),
        JniHelper::callStaticVoidStringMethod(faults, "throwWith", "thrown on purpose"),
        JniHelper::callStaticBooleanMethod("org/quillfen/game/Missing", "any", answer),
        JniHelper::callStaticBooleanMethod(faults, "missing", answer),
        JniHelper::callStaticBooleanMethod(faults, "throwInstead", answer),
        JniHelper::callBooleanMethodOfStaticObject(activity, "missing", activityGetter,
                                                   "isIntersitialAdReady", answer),
        JniHelper::callBooleanMethodOfStaticObject(faults, "throwingInstance", activityGetter,
                                                   "isIntersitialAdReady", answer),
        JniHelper::callBooleanMethodOfStaticObject(faults, "nullInstance", activityGetter,
                                                   "isIntersitialAdReady", answer),
        JniHelper::callBooleanMethodOfStaticObject(activity, "getInstance", activityGetter,
                                                   "missing", answer),
    };
    std::string answers;
    for (bool done : failed) {
        answers += done ? "T" : "F";
    }
    bool notch = false;
    answers += JniHelper::callStaticBooleanMethod("org/quillfen/game/GameUtils", "isNotch", notch)
                   ? " then works"
                   : " then fails";
    return answers;
}

std::string runOperation(const std::string& operation, const std::string& argument) {
    const std::map<std::string, std::function<std::string()>> operations = {
        {"openStore",
         [&] {
             engine::UserDefault::getInstance().openFile(argument);
             return std::string();
         }},
        {"coins", [] { return std::to_string(GameData::getInstance()->getPropCount()); }},
        {"flag",
         [&] {
             bool set = engine::UserDefault::getInstance().getBoolForKey(argument.c_str(), false);
             return std::string(set ? "true" : "false");
         }},
        {"setClassicMaxLevel",
         [&] {
             GameData::getInstance()->setMaxLevel(std::stoi(argument));
             return std::string();
         }},
        {"setLives",
         [&] {
             passmode::PassGameData::getInstance()->setLifeCount(std::stoi(argument));
             return std::string();
         }},
        {"listenShares",
         [] {
             if (shares == nullptr) {
                 shares = new ShareRecorder();
             }
             return std::string();
         }},
        {"shares", [] { return shares != nullptr ? shares->heard : std::string(); }},
        {"background",
         [] {
             engine::Application::getInstance()->applicationDidEnterBackground();
             return std::string();
         }},
        {"foreground",
         [] {
             engine::Application::getInstance()->applicationWillEnterForeground();
             return std::string();
         }},
        {"notch",
         [] { return std::string(JavaBridge::getInstalled()->isNotch() ? "true" : "false"); }},
        {"adReady", [] { return std::string(AdHelper::isInterstitialReady() ? "true" : "false"); }},
        {"faults", callFaults},
    };
    auto found = operations.find(operation);
    return found != operations.end() ? found->second() : "unknown operation " + operation;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_quillfen_game_NativeHarness_pump(JNIEnv*, jclass) {
    MainThreadCall::noteMainThread();
    engine::MainThreadQueue::getInstance().runPending();
}

JNIEXPORT jstring JNICALL Java_org_quillfen_game_NativeHarness_onEngine(JNIEnv* env, jclass,
                                                                        jstring operation,
                                                                        jstring argument) {
    auto answer = std::make_shared<std::string>("timed out on the engine thread");
    std::string name = JniHelper::toUtf8(env, operation);
    std::string value = JniHelper::toUtf8(env, argument);
    MainThreadCall::run([answer, name, value] { *answer = runOperation(name, value); },
                        std::chrono::seconds(10));
    return JniHelper::newString(env, *answer);
}

}  // extern "C"

// Test-only entry points of the JVM harness: the engine thread's start and frame work, the
// app's lifecycle, and a handful of operations run on the engine thread or the caller's, so the
// harness can set up and read the game's state, in memory and on disk.

#include <jni.h>
#include <sqlite3.h>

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
#include "engine/base/EngineThread.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/store/UserDefault.h"
#include "passmode/PassGameData.h"

namespace {

// Turns each share result into text the harness can read back through the "shares" operation,
// including which thread it arrived on.
class ShareRecorder : public ShareCallback {
public:
    // Results are joined with "|" in the order they arrive. A code of 0 from "a" on the engine
    // thread, then a code of 1 from "b" on another, leaves "0:a on the engine thread|1:b
    // elsewhere".
    void onUmShared(int code, const char* platform) override {
        if (!heard.empty()) {
            heard += "|";
        }
        heard += std::to_string(code) + ":" + platform;
        heard += engine::isEngineThread() ? " on the engine thread" : " elsewhere";
    }
    // Grows for as long as the recorder lives; no operation here clears it, so a test reads its
    // own results after those of earlier ones.
    std::string heard;
};

// Null until the "listenShares" operation makes the recorder. It is not deleted here, so it
// outlives the operation that made it and can hear results that come later.
ShareRecorder* shares = nullptr;

// Every way a call into Java can fail, each answered false, then a sound call that must still
// work: a Java exception left pending would break it.
std::string callFaults() {
    const char* faults = "org/quillfen/game/Faults";
    const char* activity = "org/quillfen/game/MainActivity";
    const char* activityGetter = "()Lorg/quillfen/game/MainActivity;";
    bool answer = true;
    // A braced list is evaluated from left to right, so each call runs after the failures before
    // it. The first three go through the static void call, the next three through the static
    // boolean one, and the last four through a getter and then a method: getter missing, getter
    // throwing, getter giving null, and method missing on a real instance.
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
    // One letter per call, in the array's order. When all ten are refused the text starts
    // "FFFFFFFFFF", and a T in third place points at the throwing void method.
    for (bool done : failed) {
        answers += done ? "T" : "F";
    }
    // The value of notch is not reported, only whether the call went through, so the answer does
    // not depend on the device.
    bool notch = false;
    answers += JniHelper::callStaticBooleanMethod("org/quillfen/game/GameUtils", "isNotch", notch)
                   ? " then works"
                   : " then fails";
    return answers;
}

// Runs on whatever thread calls it: here() uses the Java caller's and onEngine() the engine's.
// Operations that only change state answer an empty string, and a name not in the table answers
// "unknown operation" with that name, so a misspelt one shows up in the test.
std::string runOperation(const std::string& operation, const std::string& argument) {
    // Built anew for each call because some of the functions hold argument by reference. They run
    // before this function returns, so the reference is still good; storing the table beyond the
    // call would break that.
    const std::map<std::string, std::function<std::string()>> operations = {
        {"openStore",
         [&] {
             engine::UserDefault::getInstance().openFile(argument);
             return std::string();
         }},
        {"coins", [] { return std::to_string(GameData::getInstance()->getPropCount()); }},
        {"flag",
         [&] {
             bool set = engine::UserDefault::getInstance().getBoolForKey(argument, false);
             return std::string(set ? "true" : "false");
         }},
        {"setClassicMaxLevel",
         [&] {
             // The argument must begin with a whole number that fits an int, since std::stoi
             // throws on anything else.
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
             // Listening twice keeps the first recorder and what it has heard.
             if (shares == nullptr) {
                 shares = new ShareRecorder();
             }
             return std::string();
         }},
        {"shares", [] { return shares != nullptr ? shares->heard : std::string(); }},
        {"flush",
         [] {
             engine::UserDefault::getInstance().flush();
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

// "type:value" of the row under `key` in the store's file, read through a connection of its
// own, or "none".
std::string rowOnDisk(const std::string& key) {
    // Stays "none" when the file cannot be opened, the table is absent or no row has the key, so
    // the caller cannot tell these apart.
    std::string row = "none";
    sqlite3* database = nullptr;
    const std::string path = engine::UserDefault::getInstance().getFilePath();
    sqlite3_stmt* statement = nullptr;
    // Opening read-only does not create a missing file. A separate connection also sees just what
    // has been committed, which is the point: a value the game holds only in memory must not look
    // saved.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(database, "SELECT type, value FROM entries WHERE key = ?1", -1,
                           &statement, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite use the key's bytes without a copy, so key must stay alive
        // and unchanged until the statement is finalized.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) +
                  ":" + reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. Both calls accept null, so the paths where opening or preparing failed need no branch
    // of their own.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return row;
}

}  // namespace

extern "C" {

// Must be called from the Java thread that is to act as the engine's, before operations are sent
// there with onEngine().
JNIEXPORT void JNICALL Java_org_quillfen_game_NativeHarness_startEngine(JNIEnv*, jclass) {
    engine::takeEngineThread();
}

JNIEXPORT jboolean JNICALL Java_org_quillfen_game_NativeHarness_isEngineThread(JNIEnv*, jclass) {
    return engine::isEngineThread() ? JNI_TRUE : JNI_FALSE;
}

// Posted functions run in frames, and there are none while the frame loop is stopped.
JNIEXPORT void JNICALL Java_org_quillfen_game_NativeHarness_pump(JNIEnv*, jclass) {
    // Work posted while the loop is stopped stays in the queue for a later frame, so an onEngine()
    // call made from another thread meanwhile can use up its whole wait.
    if (engine::Director::getInstance().isAnimating()) {
        engine::MainThreadQueue::getInstance().runPending();
    }
}

// Goes straight to the application on the calling thread, not through the queue, so it also works
// when no frames run.
JNIEXPORT void JNICALL Java_org_quillfen_game_NativeHarness_enterBackground(JNIEnv*, jclass) {
    engine::Application::getInstance()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_quillfen_game_NativeHarness_enterForeground(JNIEnv*, jclass) {
    engine::Application::getInstance()->applicationWillEnterForeground();
}

// Runs the operation on the caller's own thread without waiting, which lets the harness see how
// the game answers away from the engine thread.
JNIEXPORT jstring JNICALL Java_org_quillfen_game_NativeHarness_here(JNIEnv* env, jclass,
                                                                    jstring operation,
                                                                    jstring argument) {
    return JniHelper::newString(
        env, runOperation(JniHelper::toUtf8(env, operation), JniHelper::toUtf8(env, argument)));
}

JNIEXPORT jstring JNICALL Java_org_quillfen_game_NativeHarness_onDisk(JNIEnv* env, jclass,
                                                                      jstring key) {
    return JniHelper::newString(env, rowOnDisk(JniHelper::toUtf8(env, key)));
}

// Blocks the caller until the engine thread has run the operation, which needs pump() to be called
// there meanwhile. Called on the engine thread itself, it runs the operation at once.
JNIEXPORT jstring JNICALL Java_org_quillfen_game_NativeHarness_onEngine(JNIEnv* env, jclass,
                                                                        jstring operation,
                                                                        jstring argument) {
    // The timeout text is put in first and overwritten by the work, so the result of run() need
    // not be looked at. The posted function shares ownership, which keeps the string alive if it
    // runs after this call has returned.
    auto answer = std::make_shared<std::string>("timed out on the engine thread");
    // The strings are converted before posting because a JNIEnv and its local references belong to
    // the calling thread and cannot be used on the engine's.
    std::string name = JniHelper::toUtf8(env, operation);
    std::string value = JniHelper::toUtf8(env, argument);
    MainThreadCall::run([answer, name, value] { *answer = runOperation(name, value); },
                        std::chrono::seconds(10));
    return JniHelper::newString(env, *answer);
}

}  // extern "C"

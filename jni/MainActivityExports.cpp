// The native start hook and the functions org.quillfen.game.MainActivity declares native.
// Java may call them on any of its threads, so each one hands its work to the engine's main
// thread, where all game state lives.

#include <jni.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "CoinDisplay.h"
#include "GameData.h"
#include "JniHelper.h"
#include "JniJavaBridge.h"
#include "MainThreadCall.h"
#include "ShareCallback.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/store/UserDefault.h"

namespace {

// The answer getMaxLevel gives when the main thread cannot answer in time (its frame loop is
// stopped while the app is in the background): the value it last read.
std::atomic<int> lastMaxLevel{0};

void postToMainThread(std::function<void()> work) {
    engine::MainThreadQueue::getInstance().post([work = std::move(work)] {
        MainThreadCall::noteMainThread();
        work();
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    engine::log("main: native library loaded, creating the application");
    jclass activity = env->FindClass(JniJavaBridge::kActivityClass);
    if (activity == nullptr) {
        env->ExceptionClear();
    }
    JniHelper::setJavaVM(vm, env, activity);
    if (activity != nullptr) {
        env->DeleteLocalRef(activity);
    }
    static JniJavaBridge bridge;
    JavaBridge::install(&bridge);
    // Lives as long as the process, as the engine expects of its application object.
    static AppDelegate* application = new AppDelegate();
    (void)application;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_awardApkCoins(JNIEnv* env, jobject,
                                                                         jstring key, jint coins) {
    std::string storeKey = JniHelper::toUtf8(env, key);
    int amount = coins;
    postToMainThread([storeKey, amount] {
        engine::UserDefault& store = engine::UserDefault::getInstance();
        if (store.getBoolForKey(storeKey.c_str(), false)) {
            return;
        }
        GameData::getInstance()->addPropCount(amount);
        store.setBoolForKey(storeKey.c_str(), true);
        CoinDisplay::refreshRunningScene();
    });
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_addCoins(JNIEnv*, jobject, jint coins) {
    int amount = coins;
    postToMainThread([amount] {
        GameData::getInstance()->addPropCount(amount);
        CoinDisplay::refreshRunningScene();
    });
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onShareStart(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onShareComplete(JNIEnv* env, jobject,
                                                                           jint code,
                                                                           jstring platform) {
    std::string text = JniHelper::toUtf8(env, platform);
    int result = code;
    postToMainThread([result, text] { ShareCallback::notifyAll(result, text.c_str()); });
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onActCreate(JNIEnv*, jobject) {}

JNIEXPORT jint JNICALL Java_org_quillfen_game_MainActivity_getMaxLevel(JNIEnv*, jobject) {
    auto answer = std::make_shared<std::atomic<int>>(lastMaxLevel.load());
    bool answered = MainThreadCall::run(
        [answer] {
            int level = GameData::getInstance()->getMaxLevel();
            lastMaxLevel.store(level);
            answer->store(level);
        },
        std::chrono::milliseconds(500));
    if (!answered) {
        engine::logError("getMaxLevel: main thread did not answer, giving the last value read");
    }
    return answer->load();
}

}  // extern "C"

// The native start hook and the functions org.quillfen.game.MainActivity declares native.
// Java calls them on any of its threads and in every state of the app: before launch, in the
// background with the frame loop stopped, from a callback on the engine thread. The store is
// safe across threads, so what they read or change there happens at once on the calling
// thread; only what screens show of them and what dialogs hear is handed to the engine thread.

#include <jni.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "CoinDisplay.h"
#include "GameData.h"
#include "JniHelper.h"
#include "JniJavaBridge.h"
#include "ShareCallback.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/store/UserDefault.h"

namespace {

// Phones end apps in the background without warning, so what Java grants is on disk when the
// call returns.
void keepOnDisk(const std::vector<std::string>& keys) {
    engine::UserDefault::getInstance().flushKeys(keys);
}

// Screens belong to the engine thread; they show the new balance from its next frame.
void showCoinsOnEngineThread() {
    engine::MainThreadQueue::getInstance().post([] { CoinDisplay::refreshRunningScene(); });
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
    const std::string storeKey = JniHelper::toUtf8(env, key);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    bool paid = false;
    // One step, so two threads awarding the same key pay once.
    store.atomically([&] {
        if (!store.getBoolForKey(storeKey, false)) {
            GameData::getInstance()->addPropCount(coins);
            store.setBoolForKey(storeKey, true);
            paid = true;
        }
    });
    keepOnDisk({GameData::kPropKey, storeKey});
    if (paid) {
        showCoinsOnEngineThread();
    }
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_addCoins(JNIEnv*, jobject, jint coins) {
    GameData::getInstance()->addPropCount(coins);
    keepOnDisk({GameData::kPropKey});
    showCoinsOnEngineThread();
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onShareStart(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onShareComplete(JNIEnv* env, jobject,
                                                                           jint code,
                                                                           jstring platform) {
    std::string text = JniHelper::toUtf8(env, platform);
    int result = code;
    engine::MainThreadQueue::getInstance().post(
        [result, text] { ShareCallback::notifyAll(result, text.c_str()); });
}

JNIEXPORT void JNICALL Java_org_quillfen_game_MainActivity_onActCreate(JNIEnv*, jobject) {}

JNIEXPORT jint JNICALL Java_org_quillfen_game_MainActivity_getMaxLevel(JNIEnv*, jobject) {
    return GameData::getInstance()->getMaxLevel();
}

}  // extern "C"

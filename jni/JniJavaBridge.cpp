/*
 * Turns each bridge call into one JniHelper call and folds every failure into a plain answer: the
 * message is dropped or the query reads false.
 */
#include "JniJavaBridge.h"

#include "JniHelper.h"

void JniJavaBridge::receiveCppMessage(const std::string& message) {
    // A missing method drops the message; the helper has logged why.
    JniHelper::callStaticVoidStringMethod(kBridgeClass, "RecieveCppMessage", message);
}

bool JniJavaBridge::isNotch() {
    bool notch = false;
    // The out value counts only when the call went through, so a failed call reads as no notch.
    return JniHelper::callStaticBooleanMethod(kUtilityClass, "isNotch", notch) && notch;
}

bool JniJavaBridge::isIntersitialAdReady() {
    bool ready = false;
    return JniHelper::callBooleanMethodOfStaticObject(kActivityClass, "getInstance",
                                                      "()Lorg/quillfen/game/MainActivity;",
                                                      "isIntersitialAdReady", ready) &&
           ready;
}

/*
 * Answers whether an interstitial is ready through the installed Java bridge, checked for null
 * before the call.
 */
#include "AdHelper.h"

#include "JavaBridge.h"

bool AdHelper::isInterstitialReady() {
    JavaBridge* bridge = JavaBridge::getInstalled();
    return bridge != nullptr && bridge->isIntersitialAdReady();
}

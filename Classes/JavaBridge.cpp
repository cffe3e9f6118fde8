/*
 * Holds the one installed bridge as a plain pointer; each install replaces the last.
 */
#include "JavaBridge.h"

namespace {

JavaBridge* installed = nullptr;

}  // namespace

void JavaBridge::install(JavaBridge* bridge) {
    installed = bridge;
}

JavaBridge* JavaBridge::getInstalled() {
    return installed;
}

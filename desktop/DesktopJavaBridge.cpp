#include "DesktopJavaBridge.h"

#include "engine/base/Log.h"

DesktopJavaBridge::DesktopJavaBridge(bool notch, const std::string& logPath)
    : notch(notch), logPath(logPath) {
    if (!logPath.empty()) {
        file.open(logPath, std::ios::app);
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
}

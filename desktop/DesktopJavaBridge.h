#pragma once

#include <fstream>
#include <string>

#include "JavaBridge.h"

// The Java side as the desktop plays it: outgoing messages go to the log and, when a file was
// given, are appended to it one per line (flushed at once, so a test can read it while the game
// runs); the notch answer comes from the command line; no advertisement is ever ready. The
// entries that only ask the phone for something (rate, feedback, more games, share) answer with
// a short toast over the running scene, in the player's language, of what the phone would do.
class DesktopJavaBridge : public JavaBridge {
public:
    DesktopJavaBridge(bool notch, const std::string& logPath);

    bool isOpen() const { return logPath.empty() || static_cast<bool>(file); }

    void receiveCppMessage(const std::string& message) override;
    bool isNotch() override { return notch; }
    bool isIntersitialAdReady() override { return false; }

private:
    bool notch;
    std::string logPath;
    std::ofstream file;
};

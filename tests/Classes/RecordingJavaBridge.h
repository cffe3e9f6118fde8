#pragma once

#include <string>
#include <vector>

#include "JavaBridge.h"

// Stands in for the Java side: keeps every message sent and answers the two queries as told.
// Installed for its lifetime.
class RecordingJavaBridge : public JavaBridge {
public:
    RecordingJavaBridge() { JavaBridge::install(this); }
    ~RecordingJavaBridge() override { JavaBridge::install(nullptr); }

    void receiveCppMessage(const std::string& message) override { messages.push_back(message); }
    bool isNotch() override {
        ++notchQueries;
        return notch;
    }
    bool isIntersitialAdReady() override { return adReady; }

    std::vector<std::string> messages;
    bool notch = false;
    bool adReady = false;
    int notchQueries = 0;
};

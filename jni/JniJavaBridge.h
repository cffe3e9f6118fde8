#pragma once

#include "JavaBridge.h"

// The Java side reached through the JVM: messages go to the bridge class's static
// "RecieveCppMessage", the notch query to the utility class, the advertisement query to the
// running activity. Class names are in docs/java-side.md. Main thread only, like JavaBridge.
class JniJavaBridge : public JavaBridge {
public:
    static constexpr const char* kBridgeClass = "org/quillfen/game/PlatformBridge";
    static constexpr const char* kUtilityClass = "org/quillfen/game/GameUtils";
    static constexpr const char* kActivityClass = "org/quillfen/game/MainActivity";

    void receiveCppMessage(const std::string& message) override;
    bool isNotch() override;
    bool isIntersitialAdReady() override;
};

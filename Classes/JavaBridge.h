#pragma once

#include <string>

// The Java side of the app as the game sees it: where outgoing platform messages go and the two
// direct yes/no queries. The JNI library installs one that calls into the JVM; the desktop build
// installs a stand-in; tests install a recorder. With none installed messages are dropped and
// both queries answer false. The installed object is not owned and must outlive its
// installation. Main thread only.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // One JSON message for the bridge class's "RecieveCppMessage".
    virtual void receiveCppMessage(const std::string& message) = 0;
    // Whether the screen has a notch ("isNotch" of the utility class); false when unanswerable.
    virtual bool isNotch() = 0;
    // Whether a full-screen advertisement is ready ("isIntersitialAdReady" of the activity).
    virtual bool isIntersitialAdReady() = 0;

    // Null uninstalls.
    static void install(JavaBridge* bridge);
    static JavaBridge* getInstalled();
};

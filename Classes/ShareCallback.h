#pragma once

#include <vector>

// How a finished share reaches the objects waiting for it. An object that holds a
// ShareCallback part is in `g_ShareCallbacks` from its construction to its destruction, in
// registration order; the list owns nothing. Main thread only.
class ShareCallback {
public:
    ShareCallback();
    ShareCallback(const ShareCallback& other);
    ShareCallback& operator=(const ShareCallback& other) = default;
    virtual ~ShareCallback();

    // `platform` is valid only during the call.
    virtual void onUmShared(int code, const char* platform);

    // Tells every registered callback, in registration order. A callback that goes away during
    // the round (or one registered during it) is not called.
    static void notifyAll(int code, const char* platform);
};

extern std::vector<ShareCallback*> g_ShareCallbacks;

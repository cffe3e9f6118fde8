#include "ShareCallback.h"

#include <algorithm>

std::vector<ShareCallback*> g_ShareCallbacks;

ShareCallback::ShareCallback() {
    g_ShareCallbacks.push_back(this);
}

// A copy is an object of its own and waits for shares too.
ShareCallback::ShareCallback(const ShareCallback&) : ShareCallback() {}

ShareCallback::~ShareCallback() {
    g_ShareCallbacks.erase(std::remove(g_ShareCallbacks.begin(), g_ShareCallbacks.end(), this),
                           g_ShareCallbacks.end());
}

void ShareCallback::onUmShared(int, const char*) {}

void ShareCallback::notifyAll(int code, const char* platform) {
    std::vector<ShareCallback*> round = g_ShareCallbacks;
    for (ShareCallback* callback : round) {
        // A dialog may close itself (and so unregister others) from inside its callback.
        if (std::find(g_ShareCallbacks.begin(), g_ShareCallbacks.end(), callback) !=
            g_ShareCallbacks.end()) {
            callback->onUmShared(code, platform);
        }
    }
}

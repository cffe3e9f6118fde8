/*
 * Opens libcurl at run time and fills a table of function pointers from it, so the program needs
 * no link-time dependency on it. One static record keeps the table and the outcome of the attempt.
 * Loading resolves every name, then runs curl's global set-up, and only then is the table handed
 * out; the clean-up returns the record to its untried state.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// libcurl's binary interface has kept this name since 2006.
constexpr const char* kLibraryName = "libcurl.so.4";

// `tried` remembers the attempt and `usable` its success. `calls` may be partly filled after a
// failure, so it is read only while `usable` is true.
struct Loaded {
    bool tried = false;
    bool usable = false;
    void (*globalCleanup)() = nullptr;
    CurlLibrary calls{};
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

// `Function` is deduced from the pointer passed in, so the cast follows the table's declared type.
// A missing name leaves the pointer null.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        logError("HttpClient: %s has no %s", kLibraryName, name);
    }
    return function != nullptr;
}

// The chain stops at the first missing name, so a failure logs one line rather than thirteen.
bool findAll(void* library, CurlLibrary& c) {
    return find(library, "curl_easy_init", c.easyInit) &&
           find(library, "curl_easy_setopt", c.easySetopt) &&
           find(library, "curl_easy_getinfo", c.easyGetinfo) &&
           find(library, "curl_easy_strerror", c.easyStrerror) &&
           find(library, "curl_easy_cleanup", c.easyCleanup) &&
           find(library, "curl_multi_init", c.multiInit) &&
           find(library, "curl_multi_cleanup", c.multiCleanup) &&
           find(library, "curl_multi_add_handle", c.multiAddHandle) &&
           find(library, "curl_multi_remove_handle", c.multiRemoveHandle) &&
           find(library, "curl_multi_perform", c.multiPerform) &&
           find(library, "curl_multi_info_read", c.multiInfoRead) &&
           find(library, "curl_multi_poll", c.multiPoll) &&
           find(library, "curl_multi_wakeup", c.multiWakeup);
}

bool open(Loaded& state) {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        logError("HttpClient: cannot load %s: %s", kLibraryName, dlerror());
        return false;
    }
    CURLcode (*globalInit)(long flags) = nullptr;
    if (!findAll(library, state.calls) || !find(library, "curl_global_init", globalInit) ||
        !find(library, "curl_global_cleanup", state.globalCleanup)) {
        dlclose(library);
        return false;
    }
    // Every lookup comes before the global set-up, so a library with a missing name is closed
    // without needing its clean-up.
    if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        logError("HttpClient: curl's set-up failed: %s", state.calls.easyStrerror(code));
        dlclose(library);
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::load() {
    Loaded& state = loaded();
    if (!state.tried) {
        // A failed attempt also counts as tried, so later calls return null without searching or
        // logging again.
        state.tried = true;
        state.usable = open(state);
    }
    return state.usable ? &state.calls : nullptr;
}

void CurlLibrary::cleanUp() {
    Loaded& state = loaded();
    if (state.usable) {
        state.globalCleanup();
        state.usable = false;
        // Lets a later load() run the global set-up anew, balancing the clean-up just done.
        state.tried = false;
    }
}

}  // namespace engine

#pragma once

#include <curl/curl.h>

namespace engine {

// The libcurl calls the HTTP worker makes, looked up when the first request needs them: libcurl
// brings some thirty libraries (about 5 MB and a share of every start's linking), which a start,
// and an offline game's whole run, never need.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easyStrerror)(CURLcode code);
    void (*easyCleanup)(CURL* easy);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* left);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs,
                           int* ready);
    CURLMcode (*multiWakeup)(CURLM* multi);

    // Main thread. Opens libcurl and runs its global set-up on the first call; null, with one
    // error line, when it cannot be opened. The library stays loaded for the process.
    static const CurlLibrary* load();
    // Main thread, at exit, once no transfer runs: curl's global clean-up, if it was loaded.
    static void cleanUp();
};

}  // namespace engine

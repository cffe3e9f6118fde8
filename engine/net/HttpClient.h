#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpWorker;
struct HttpTransferResult;

// Asynchronous HTTP GET. `send` hands the request to one worker thread (started, and libcurl
// loaded, on first use) and returns at once; the reply comes back through the main-thread queue,
// so the request's callback runs on the main thread in a frame after the reply arrived, never
// inside `send`. Without libcurl every request fails that way. The client holds each request (and
// through it the target) until its callback has returned. Redirects are not followed. Main thread
// only, callable from a reply callback.
class HttpClient {
public:
    static HttpClient& getInstance();

    // False with one error line for a null request; every other request gets a callback, with a
    // failure when the URL is unusable.
    bool send(HttpRequest* request);

    // Settings taken by requests sent afterwards. Seconds; defaults 10 and 30.
    void setConnectTimeout(double seconds) { connectTimeout = seconds; }
    double getConnectTimeout() const { return connectTimeout; }
    void setTotalTimeout(double seconds) { totalTimeout = seconds; }
    double getTotalTimeout() const { return totalTimeout; }
    // Bodies larger than this fail; default 1 MiB.
    void setMaxBodySize(std::size_t bytes) { maxBodySize = bytes; }
    std::size_t getMaxBodySize() const { return maxBodySize; }

    // Requests sent whose callback has not run yet.
    std::size_t getPendingCount() const { return inFlight.size(); }

    // Stops the worker: transfers in progress are aborted and their callbacks never run; their
    // requests and targets are let go. The app calls this on quit (destruction at exit does it
    // too); a later `send` starts a new worker.
    void shutdown();

    static constexpr double kDefaultConnectTimeout = 10.0;
    static constexpr double kDefaultTotalTimeout = 30.0;
    static constexpr std::size_t kDefaultMaxBodySize = 1024 * 1024;

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void deliver(HttpTransferResult result);

    double connectTimeout = kDefaultConnectTimeout;
    double totalTimeout = kDefaultTotalTimeout;
    std::size_t maxBodySize = kDefaultMaxBodySize;
    std::uint64_t lastId = 0;
    std::map<std::uint64_t, RefPtr<HttpRequest>> inFlight;
    std::unique_ptr<HttpWorker> worker;
};

}  // namespace engine

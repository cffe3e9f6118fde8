#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct CurlLibrary;

// What the worker thread needs of a request: plain values only, since engine objects and their
// reference counts belong to the main thread.
struct HttpTransferJob {
    std::uint64_t id = 0;
    std::string url;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxBodySize = 0;
};

struct HttpTransferResult {
    std::uint64_t id = 0;
    bool succeeded = false;
    long responseCode = 0;
    std::vector<std::uint8_t> body;
    std::string errorText;
};

// One thread running every transfer at once through libcurl (`curl`, which outlives the worker).
// Construction starts the thread; destruction aborts the transfers in progress (their results are
// dropped) and joins it.
// `submit` may be called from any thread; `done` runs on the worker thread.
class HttpWorker {
public:
    using Done = std::function<void(HttpTransferResult result)>;

    HttpWorker(const CurlLibrary& curl, Done done);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpTransferJob job);

private:
    void run();

    const CurlLibrary& curl;
    Done done;
    void* multi;  // CURLM*, kept out of this header
    std::mutex mutex;
    std::vector<HttpTransferJob> queued;
    bool stopping = false;
    std::thread thread;  // last: it starts running once every member above exists
};

}  // namespace engine

/*
 * Runs HTTP transfers on one thread around a curl multi handle. Submitted jobs wait in a
 * mutex-guarded list, the loop takes them over, lets curl advance them all, reports the finished
 * ones through `done`, then sleeps in curl's poll until there is network activity or a wake-up.
 * The list and the stop flag are shared under the mutex, while the running transfers belong to the
 * thread alone. Stopping drops both waiting and running jobs without a report.
 */
#include "engine/net/HttpWorker.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/net/CurlLibrary.h"

namespace engine {

namespace {

// How long the thread sleeps in curl when nothing happens; send() and stop wake it earlier.
constexpr int kIdlePollMs = 1000;

// curl keeps pointers to this object and its error buffer, so it must stay at one address until
// its easy handle is cleaned up.
struct Transfer {
    HttpTransferJob job;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Called by curl within multiPerform, perhaps many times per reply. With a cap of 100 and 90 bytes
// held, a piece of 10 is accepted and a piece of 11 aborts the transfer.
std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->job.maxBodySize) {
        // Answering less than was handed over makes curl abort the transfer.
        transfer->overCap = true;
        return 0;
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

void configure(const CurlLibrary& curl, Transfer& transfer) {
    CURL* easy = transfer.easy;
    curl.easySetopt(easy, CURLOPT_URL, transfer.job.url.c_str());
    // easySetopt is variadic and converts nothing, so numbers must be passed as long, hence the L
    // suffixes, and the size cap as curl_off_t.
    curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
    // The game only ever speaks HTTP; a URL naming file:// or another scheme must not read
    // local files or reach other services.
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx reply therefore arrives as the final one, and resultOf() reports it as a failure.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts by signal would reach the game's threads; curl's own timers need none.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.job.connectTimeoutMs);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, transfer.job.totalTimeoutMs);
    // Refuses an announced oversize body before it arrives; the write callback catches the rest.
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                    static_cast<curl_off_t>(transfer.job.maxBodySize));
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
}

// Must run before the easy handle is cleaned up, since the status code is read from it. Moves the
// body out of the transfer.
HttpTransferResult resultOf(const CurlLibrary& curl, Transfer& transfer, CURLcode code) {
    HttpTransferResult result;
    result.id = transfer.job.id;
    curl.easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
    // Checked ahead of the general error: an abort by receiveBody() reaches here as a mere write
    // error, and the flag tells the real cause.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        // A cut-off body is never handed over as if it were the reply.
        result.errorText =
            "reply body larger than " + std::to_string(transfer.job.maxBodySize) + " bytes";
    } else if (code != CURLE_OK) {
        // The buffer starts zeroed, so an empty one means curl gave no details and its general
        // text is used.
        result.errorText = transfer.error[0] ? transfer.error : curl.easyStrerror(code);
    } else if (result.responseCode < 200 || result.responseCode >= 300) {
        result.errorText = "HTTP status " + std::to_string(result.responseCode);
        // An error page's body is kept, so a 404 fails with "HTTP status 404" and still delivers
        // its content.
        result.body = std::move(transfer.body);
    } else {
        result.succeeded = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace

// The multi handle must exist before the thread starts, as run() uses it at once; members are
// initialised in declaration order.
HttpWorker::HttpWorker(const CurlLibrary& curl, Done done)
    : curl(curl), done(std::move(done)), multi(curl.multiInit()), thread([this] { run(); }) {}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    // Cuts the poll short, so the join does not wait out the idle time. The multi handle can go
    // only after the join, because the thread uses it until then.
    curl.multiWakeup(multi);
    thread.join();
    curl.multiCleanup(multi);
}

void HttpWorker::submit(HttpTransferJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.push_back(std::move(job));
    }
    // A wake-up sent while the thread is not polling makes its next poll return at once, so a job
    // queued just after the swap is not left waiting.
    curl.multiWakeup(multi);
}

void HttpWorker::run() {
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<HttpTransferJob> starting;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                break;
            }
            // Only the swap happens under the lock, so submitters never wait for a transfer, and
            // `done` is called with the mutex free.
            starting.swap(queued);
        }
        for (HttpTransferJob& job : starting) {
            auto transfer = std::make_unique<Transfer>();
            transfer->job = std::move(job);
            transfer->easy = curl.easyInit();
            if (transfer->easy == nullptr) {
                logError("HttpClient: no curl handle for '%s'", transfer->job.url.c_str());
                HttpTransferResult failed;
                failed.id = transfer->job.id;
                failed.errorText = "out of memory";
                done(std::move(failed));
                continue;
            }
            configure(curl, *transfer);
            curl.multiAddHandle(multi, transfer->easy);
            // The map owns the transfer through a pointer, so the addresses given to curl in
            // configure() stay valid as it moves in.
            running.emplace(transfer->easy, std::move(transfer));
        }

        int active = 0;
        curl.multiPerform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl.multiInfoRead(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Both values are copied out first because removing the handle invalidates the
            // message.
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            auto found = running.find(easy);
            // The order matters: read the result, detach the handle, free it, and only then
            // destroy the transfer whose buffers curl was using.
            HttpTransferResult result = resultOf(curl, *found->second, code);
            curl.multiRemoveHandle(multi, easy);
            curl.easyCleanup(easy);
            running.erase(found);
            done(std::move(result));
        }
        curl.multiPoll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    // Reached only on stop; each handle must leave the multi handle before the destructor cleans
    // that up.
    for (auto& [easy, transfer] : running) {
        curl.multiRemoveHandle(multi, easy);
        curl.easyCleanup(easy);
    }
}

}  // namespace engine

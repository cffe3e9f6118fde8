#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpWorker.h"

namespace engine {

namespace {

// curl takes whole milliseconds, and 0 would mean "no timeout".
long milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0)));
}

}  // namespace

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() {
    // Made first so it is destroyed last: the worker may still post while the client shuts
    // down at exit.
    MainThreadQueue::getInstance();
}

HttpClient::~HttpClient() {
    shutdown();
    CurlLibrary::cleanUp();
}

bool HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        logError("HttpClient: send without a request");
        return false;
    }
    HttpTransferJob job;
    job.id = ++lastId;
    inFlight.emplace(job.id, RefPtr<HttpRequest>(request));
    auto post = [](HttpTransferResult result) {
        MainThreadQueue::getInstance().post([result = std::move(result)]() mutable {
            HttpClient::getInstance().deliver(std::move(result));
        });
    };
    if (!worker) {
        const CurlLibrary* curl = CurlLibrary::load();
        if (curl == nullptr) {
            HttpTransferResult failed;
            failed.id = job.id;
            failed.errorText = "no HTTP library";
            post(std::move(failed));
            return true;
        }
        worker = std::make_unique<HttpWorker>(*curl, post);
    }
    job.url = request->getUrl();
    job.connectTimeoutMs = milliseconds(connectTimeout);
    job.totalTimeoutMs = milliseconds(totalTimeout);
    job.maxBodySize = maxBodySize;
    worker->submit(std::move(job));
    return true;
}

void HttpClient::shutdown() {
    worker.reset();
    // Replies already queued for the main thread find nothing to deliver to.
    for (auto& [id, request] : inFlight) {
        request->setTarget(nullptr);
    }
    inFlight.clear();
}

void HttpClient::deliver(HttpTransferResult result) {
    auto found = inFlight.find(result.id);
    if (found == inFlight.end()) {
        return;  // sent before a shutdown
    }
    RefPtr<HttpRequest> request = std::move(found->second);
    inFlight.erase(found);

    auto* response = new HttpResponse(request.get());
    response->setSucceeded(result.succeeded);
    response->setResponseCode(result.responseCode);
    response->setResponseData(std::move(result.body));
    response->setErrorText(std::move(result.errorText));
    if (!result.succeeded) {
        logError("HttpClient: '%s' failed: %s", request->getUrl().c_str(),
                 response->getErrorText().c_str());
    }
    // A copy, so a callback that replaces the request's callback does not destroy itself.
    HttpRequest::Callback callback = request->getResponseCallback();
    if (callback) {
        callback(response);
    }
    request->setTarget(nullptr);
    response->release();
}

}  // namespace engine

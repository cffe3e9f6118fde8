/*
 * Sends GET requests below the configured base address, or fails them through the main-thread
 * queue when there is no address. Either way the request is filled in first, so tag, target and
 * callback reach the reply in the same form.
 */
#include "OnlineService.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/LaunchSettings.h"

std::string OnlineService::baseUrl() {
    std::string url = engine::LaunchSettings::getInstance().getServiceBaseUrl();
    if (url.empty()) {
        url = JELLYRUN_SERVICE_URL;
    }
    // Paths are appended as they are, so the base must end in a slash: "host/api" becomes
    // "host/api/", and "top" then gives "host/api/top". An empty base stays empty, because
    // isAvailable tests for exactly that.
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    return url;
}

void OnlineService::send(const std::string& pathAndQuery, const std::string& tag,
                         engine::Ref* target, std::function<void(engine::HttpResponse*)> callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(baseUrl() + pathAndQuery);
    request->setTag(tag);
    request->setTarget(target);
    request->setResponseCallback(std::move(callback));
    if (!isAvailable()) {
        failOffline(request);
        return;
    }
    engine::HttpClient::getInstance().send(request);
}

void OnlineService::failOffline(engine::HttpRequest* request) {
    // As a request without a network would, it fails in a later frame, and nothing is looked up.
    engine::RefPtr<engine::HttpRequest> kept(request);
    engine::MainThreadQueue::getInstance().post([kept] {
        auto* response = new engine::HttpResponse(kept.get());
        response->setErrorText("the game has no web service");
        engine::HttpRequest::Callback callback = kept->getResponseCallback();
        if (callback) {
            callback(response);
        }
        // The target is let go only after the callback, which may call into it, has returned.
        kept->setTarget(nullptr);
        response->release();
    });
}

#include "OnlineService.h"

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/LaunchSettings.h"

std::string OnlineService::baseUrl() {
    std::string url = engine::LaunchSettings::getInstance().getServiceBaseUrl();
    if (url.empty()) {
        url = JELLYRUN_SERVICE_URL;
    }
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
    engine::HttpClient::getInstance().send(request);
}

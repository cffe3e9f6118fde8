#pragma once

#include <functional>
#include <string>

namespace engine {
class HttpRequest;
class HttpResponse;
class Ref;
}  // namespace engine

// Where the game's web service is and how a dialog asks it: a GET of a path under the base
// address, the reply handed to the dialog on the main thread. The base address is the
// launcher's (`jellyrun --service URL`) or else the build's (JELLYRUN_SERVICE_URL); a game
// with neither is offline: it offers nothing that needs the service, and a request asked for
// anyway fails in a later frame without touching the network. Main thread only.
class OnlineService {
public:
    static std::string baseUrl();
    static bool isAvailable() { return !baseUrl().empty(); }

    // Sends GET base + `pathAndQuery` with `tag`; the request keeps `target` alive until
    // `target->onHttpRequestCompleted(nullptr, response)` has run.
    template <typename Target>
    static void get(const std::string& pathAndQuery, const std::string& tag, Target* target) {
        send(pathAndQuery, tag, target, [target](engine::HttpResponse* response) {
            target->onHttpRequestCompleted(nullptr, response);
        });
    }

private:
    static void send(const std::string& pathAndQuery, const std::string& tag, engine::Ref* target,
                     std::function<void(engine::HttpResponse*)> callback);
    static void failOffline(engine::HttpRequest* request);
};

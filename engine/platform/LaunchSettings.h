#pragma once

#include <string>

namespace engine {

// What the launcher was told at start-up that the game may ask later: the base address of the
// game's web service (the desktop's --service flag; empty means the game's own default). Set
// before the application launches, read on the main thread.
class LaunchSettings {
public:
    static LaunchSettings& getInstance();

    const std::string& getServiceBaseUrl() const { return serviceBaseUrl; }
    void setServiceBaseUrl(const std::string& url) { serviceBaseUrl = url; }

private:
    LaunchSettings() = default;

    std::string serviceBaseUrl;
};

}  // namespace engine

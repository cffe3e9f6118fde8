#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of `jellyrun`.
struct DesktopOptions {
    // Who draws: the GPU in a window when a context can be made (software otherwise), software
    // headless; or one of them by name.
    enum class Renderer { Automatic, Gpu, Software };

    int frameWidth = 1080;
    int frameHeight = 1920;
    bool notch = false;
    std::string language;  // "" follows the system
    std::string dataDir;   // "" uses the default folder
    std::string serviceUrl;
    bool headless = false;
    Renderer renderer = Renderer::Automatic;
    std::optional<std::uint64_t> frames;
    std::string screenshot;
    std::string record;
    std::string replay;
    std::optional<std::uint32_t> seed;
    std::string bridgeLog;
    std::string resources;
    std::string trace;
    bool exitAfterFirstFrame = false;
    bool gallery = false;
    std::string galleryOut;
    bool help = false;

    // False with `error` set when an argument is unknown, lacks its value or has a bad one.
    bool parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
};

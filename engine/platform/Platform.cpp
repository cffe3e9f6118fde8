#include "engine/platform/Platform.h"

#include <sys/random.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>

#include "engine/base/Log.h"

namespace engine::platform {

namespace {

double systemWallClock() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint32_t systemStrongRandom() {
    std::uint32_t value = 0;
    for (;;) {
        ssize_t got = getrandom(&value, sizeof value, 0);
        if (got == static_cast<ssize_t>(sizeof value)) {
            return value;
        }
        if (got < 0 && errno != EINTR) {
            break;
        }
    }
    // Only a kernel without getrandom gets here; random_device reads the same pool another way.
    logError("platform: getrandom failed (errno %d), using std::random_device", errno);
    static std::random_device device;
    return device();
}

// Our own generator rather than std::rand, so a seed gives the same sequence on every C library
// and the balancing tools can replay a run anywhere.
std::mt19937& standardGenerator() {
    static std::mt19937 generator(1u);
    return generator;
}

void systemSeedRandom(unsigned seed) {
    standardGenerator().seed(seed);
}

int systemStandardRandom() {
    // The generator gives 32 bits; the top 31 make 0 ... kStandardRandomMax exactly.
    return static_cast<int>(standardGenerator()() >> 1);
}

// "zh_CN.UTF-8" -> "zh", "fil_PH" -> "fil". "C", "POSIX" and anything else that does not start
// with a two- or three-letter code say nothing about the language.
std::string languageOf(const char* locale) {
    std::string language;
    for (const char* c = locale; std::isalpha(static_cast<unsigned char>(*c)); ++c) {
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    return language.size() == 2 || language.size() == 3 ? language : "";
}

std::string systemDeviceLanguage() {
    // The order in which the C library itself picks the message locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        std::string language = languageOf(value);
        return language.empty() ? "en" : language;
    }
    return "en";
}

Hooks systemHooks() {
    return Hooks{systemWallClock, systemStrongRandom, systemSeedRandom, systemStandardRandom,
                 systemDeviceLanguage};
}

Hooks& currentHooks() {
    static Hooks hooks = systemHooks();
    return hooks;
}

}  // namespace

double wallClock() {
    return currentHooks().wallClock();
}

std::uint32_t strongRandom() {
    return currentHooks().strongRandom();
}

void seedRandom(unsigned seed) {
    currentHooks().seedRandom(seed);
}

int standardRandom() {
    return currentHooks().standardRandom();
}

std::string deviceLanguage() {
    return currentHooks().deviceLanguage();
}

void setHooks(const Hooks& hooks) {
    Hooks& current = currentHooks();
    if (hooks.wallClock) {
        current.wallClock = hooks.wallClock;
    }
    if (hooks.strongRandom) {
        current.strongRandom = hooks.strongRandom;
    }
    if (hooks.seedRandom) {
        current.seedRandom = hooks.seedRandom;
    }
    if (hooks.standardRandom) {
        current.standardRandom = hooks.standardRandom;
    }
    if (hooks.deviceLanguage) {
        current.deviceLanguage = hooks.deviceLanguage;
    }
}

void resetHooks() {
    currentHooks() = systemHooks();
}

}  // namespace engine::platform

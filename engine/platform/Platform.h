#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::platform {

// Everything the game asks of the operating system, each behind one replaceable hook so tests
// and the balancing tools can run with a fixed clock, fixed random numbers and a chosen language.
// Main thread only; hooks are replaced between runs, never from inside a hook.
struct Hooks {
    std::function<double()> wallClock;            // seconds since the epoch
    std::function<std::uint32_t()> strongRandom;  // the system's strong random source
    std::function<void(unsigned)> seedRandom;     // seeds the standard generator
    std::function<int()> standardRandom;          // 0 ... kStandardRandomMax
    std::function<std::string()> deviceLanguage;  // "en", "zh", ...
};

inline constexpr int kStandardRandomMax = 0x7fffffff;

double wallClock();
std::uint32_t strongRandom();
void seedRandom(unsigned seed);
int standardRandom();
std::string deviceLanguage();

// Replaces the hooks that are set in `hooks`; empty ones keep their current behaviour.
void setHooks(const Hooks& hooks);
// Back to the operating system's clock, random sources and language.
void resetHooks();

}  // namespace engine::platform

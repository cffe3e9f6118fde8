#include "tools/levelbot/BotRandom.h"

#include "engine/platform/Platform.h"

namespace levelbot {

namespace {

// splitmix64: nearby inputs give unrelated seeds.
std::uint64_t mix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

}  // namespace

BotRandom::BotRandom() {
    engine::platform::Hooks hooks;
    hooks.strongRandom = [this] { return static_cast<std::uint32_t>(strong()()); };
    hooks.standardRandom = [this] {
        return static_cast<int>(standard()() &
                                static_cast<std::uint32_t>(engine::platform::kStandardRandomMax));
    };
    // The level scene seeds the standard generator from the clock; a play's numbers come from
    // its own seed instead.
    hooks.seedRandom = [](unsigned) {};
    engine::platform::setHooks(hooks);
}

BotRandom::~BotRandom() {
    engine::platform::resetHooks();
}

void BotRandom::reseed(std::uint64_t seed) {
    candies.seed(static_cast<std::uint32_t>(mix(seed)));
    others.seed(static_cast<std::uint32_t>(mix(seed + 1)));
    trial.seed(static_cast<std::uint32_t>(mix(seed + 2)));
    trying = false;
}

std::uint64_t playSeed(std::uint64_t runSeed, int level, int player, int play) {
    return mix(mix(mix(runSeed) + static_cast<std::uint64_t>(level)) +
               static_cast<std::uint64_t>(player) * 1000003u + static_cast<std::uint64_t>(play));
}

}  // namespace levelbot

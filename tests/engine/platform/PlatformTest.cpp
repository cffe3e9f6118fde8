/*
 * Checks the replaceable platform functions: wall clock, random numbers and device language, first
 * through substituted hooks and then with the built-in behaviour. Hooks are shared by the whole
 * process, so the fixture resets them after each test. The language test changes real environment
 * variables through a helper that restores them on destruction.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace {

namespace platform = engine::platform;

class PlatformTest : public ::testing::Test {
protected:
    void TearDown() override { platform::resetHooks(); }
};

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
public:
    // A null value removes the variable, which is a different case from setting it to "".
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied at once, because the pointer from getenv() may become invalid
        // with the next setenv() or unsetenv().
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        // Undone newest first, so that a name set twice ends at its original value: going from a
        // to b to c saves a, then b, and the restore writes b, then a.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PlatformTest, ReplacedHooksAnswerAndEmptyOnesKeepTheCurrentBehaviour) {
    platform::Hooks clockOnly;
    clockOnly.wallClock = [] { return 1500.25; };
    platform::setHooks(clockOnly);
    EXPECT_DOUBLE_EQ(platform::wallClock(), 1500.25);

    unsigned seeded = 0;
    // wallClock stays empty here, so installing these hooks must leave the clock from the first
    // call in place.
    platform::Hooks others;
    others.strongRandom = [] { return 0xdeadbeefu; };
    others.seedRandom = [&](unsigned seed) { seeded = seed; };
    others.standardRandom = [] { return 17; };
    others.deviceLanguage = [] { return std::string("zh"); };
    platform::setHooks(others);

    EXPECT_DOUBLE_EQ(platform::wallClock(), 1500.25) << "an empty hook replaced the clock";
    EXPECT_EQ(platform::strongRandom(), 0xdeadbeefu);
    platform::seedRandom(99);
    EXPECT_EQ(seeded, 99u);
    EXPECT_EQ(platform::standardRandom(), 17);
    EXPECT_EQ(platform::deviceLanguage(), "zh");

    platform::resetHooks();
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The tolerance absorbs a slow run, while the replaced clock's 1500.25 would miss it by far.
    EXPECT_NEAR(platform::wallClock(), now, 5.0);
    EXPECT_NE(platform::standardRandom(), 17);
}

TEST_F(PlatformTest, WallClockIsSecondsOfTheSystemClockWithAFraction) {
    double before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    double clock = platform::wallClock();
    double after =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Bracketing the reading between two of the system clock also checks unit and fraction:
    // milliseconds would exceed `after`, and a value cut to whole seconds would normally fall
    // below `before`.
    EXPECT_GE(clock, before);
    EXPECT_LE(clock, after);
    EXPECT_GT(clock, 1.5e9) << "not seconds since the epoch";
}

TEST_F(PlatformTest, SeededGeneratorRepeatsItsSequenceWithinRange) {
    // Seeds anew on each call, so the second draw(2024) must repeat the first even though 1000
    // numbers were taken in between.
    auto draw = [](unsigned seed) {
        platform::seedRandom(seed);
        std::vector<int> values;
        for (int i = 0; i < 1000; ++i) {
            values.push_back(platform::standardRandom());
        }
        return values;
    };
    std::vector<int> first = draw(2024);
    EXPECT_EQ(draw(2024), first);
    EXPECT_NE(draw(2025), first);
    std::set<int> distinct(first.begin(), first.end());
    // Allows up to nine repeats among the 1000 draws, as chance may produce a few; a generator
    // with a short cycle fails.
    EXPECT_GT(distinct.size(), 990u);
    bool highBitSeen = false;
    for (int value : first) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::kStandardRandomMax);
        // A uniform generator lands in the upper half about every second draw, so missing it 1000
        // times means that the range is cut short.
        highBitSeen = highBitSeen || value > platform::kStandardRandomMax / 2;
    }
    EXPECT_TRUE(highBitSeen) << "the top of the range is never reached";
}

TEST_F(PlatformTest, StrongRandomIsNotRepeating) {
    std::set<std::uint32_t> values;
    for (int i = 0; i < 64; ++i) {
        values.insert(platform::strongRandom());
    }
    // 64 draws of 32 bits colliding more than once is a broken source, not bad luck.
    EXPECT_GE(values.size(), 63u);
}

TEST_F(PlatformTest, DeviceLanguageComesFromTheLocaleVariables) {
    struct Case {
        // Null leaves the variable unset, while "" sets it to an empty value.
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG, with empty values skipped: "",
    // "fr_FR", "zh_CN" gives fr. The first non-empty one decides even if it names no language, so
    // C.UTF-8 in LC_ALL yields en despite a Chinese LANG. Codes are lowercased, may have three
    // letters, and a single letter falls back to en.
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
        {nullptr, nullptr, "en_GB.UTF-8", "en"},
        {"de_DE.UTF-8", nullptr, "zh_CN.UTF-8", "de"},
        {"", "fr_FR", "zh_CN", "fr"},
        {nullptr, nullptr, "ZH_TW", "zh"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "fil_PH.UTF-8", "fil"},
        {nullptr, nullptr, "x_Y", "en"},
        {"C.UTF-8", nullptr, "zh_CN.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "", "en"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so the variables are restored before the next one sets its
        // own.
        Environment environment;
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        EXPECT_EQ(platform::deviceLanguage(), c.expected)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace

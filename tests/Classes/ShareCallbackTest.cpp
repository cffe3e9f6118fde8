/*
 * Checks the global list of share callbacks: construction registers an object, destruction takes
 * it out, and notifyAll passes a result to those registered. Each Listener writes what it hears
 * into the shared heard list, so one comparison covers who was called, in which order and with
 * what. Some tests change the list in the middle of a round through onHeard.
 */
#include "ShareCallback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> heard;

class Listener : public ShareCallback {
public:
    explicit Listener(std::string name) : name(std::move(name)) {}
    void onUmShared(int code, const char* platform) override {
        heard.push_back(name + ":" + std::to_string(code) + ":" + platform);
        // Runs after the entry is written, so a listener's own line comes before whatever the hook
        // does to the list.
        if (onHeard) {
            onHeard();
        }
    }
    std::string name;
    std::function<void()> onHeard;
};

class ShareCallbackTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
};

TEST_F(ShareCallbackTest, EveryLiveCallbackHearsInRegistrationOrder) {
    // Counted relative to the start, since the list is global and need not be empty here.
    std::size_t before = g_ShareCallbacks.size();
    Listener first("first");
    auto second = std::make_unique<Listener>("second");
    Listener third("third");
    EXPECT_EQ(g_ShareCallbacks.size(), before + 3);
    second.reset();
    EXPECT_EQ(g_ShareCallbacks.size(), before + 2);
    ShareCallback::notifyAll(200, "wechat");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:200:wechat", "third:200:wechat"}));
}

TEST_F(ShareCallbackTest, ABaseCallbackIsRegisteredIgnoresTheResultAndStopsNobody) {
    ShareCallback plain;
    Listener after("after");
    EXPECT_NE(std::find(g_ShareCallbacks.begin(), g_ShareCallbacks.end(), &plain),
              g_ShareCallbacks.end());
    ShareCallback::notifyAll(1, "weibo");
    EXPECT_EQ(heard, std::vector<std::string>{"after:1:weibo"});
}

TEST_F(ShareCallbackTest, CallbackThatClosesAnotherDuringTheRoundIsSafe) {
    Listener first("first");
    auto second = std::make_unique<Listener>("second");
    first.onHeard = [&second] { second.reset(); };
    ShareCallback::notifyAll(0, "qq");
    EXPECT_EQ(heard, std::vector<std::string>{"first:0:qq"});
}

TEST_F(ShareCallbackTest, CallbackRegisteredDuringTheRoundWaitsForTheNextOne) {
    Listener first("first");
    std::unique_ptr<Listener> late;
    first.onHeard = [&late] {
        // Creates the listener in the first round only; by the second it is registered behind
        // first and hears code 6 after it.
        if (!late) {
            late = std::make_unique<Listener>("late");
        }
    };
    ShareCallback::notifyAll(5, "qq");
    EXPECT_EQ(heard, std::vector<std::string>{"first:5:qq"});
    ShareCallback::notifyAll(6, "qq");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:5:qq", "first:6:qq", "late:6:qq"}));
}

TEST_F(ShareCallbackTest, CopyRegistersOnItsOwn) {
    Listener original("a");
    {
        Listener copy(original);
        ShareCallback::notifyAll(3, "x");
        // The copy takes over the name, so both entries read "a:3:x" and only their number tells
        // the two apart.
        EXPECT_EQ(heard.size(), 2u);
    }
    heard.clear();
    ShareCallback::notifyAll(3, "x");
    EXPECT_EQ(heard, std::vector<std::string>{"a:3:x"});
}

}  // namespace

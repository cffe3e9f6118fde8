/*
 * Checks that constructing an application makes it the global instance, that destroying it clears
 * the instance, and that its language comes from the platform hook. The hook is replaced for the
 * one call and then reset, so later tests don't see it.
 */
#include <gtest/gtest.h>

#include "engine/director/Application.h"
#include "engine/platform/Platform.h"

namespace {

class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, TheLiveApplicationIsTheInstanceAndSpeaksTheDeviceLanguage) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        TestApplication app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [] { return std::string("zh"); };
        engine::platform::setHooks(hooks);
        EXPECT_EQ(app.getCurrentLanguage(), "zh");
        engine::platform::resetHooks();
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace

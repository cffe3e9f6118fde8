#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/store/UserDefault.h"

// A fresh store file in a temporary folder and a wall clock the test sets by hand, so the
// records run against the real store exactly as they do in the game.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/jellyrun-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::UserDefault::getInstance().openFile(storePath());
        engine::platform::Hooks hooks;
        hooks.wallClock = [this] { return clock; };
        engine::platform::setHooks(hooks);
    }

    void TearDown() override {
        engine::platform::resetHooks();
        engine::UserDefault::getInstance().openFile(folder + "/closed.sqlite");
        std::filesystem::remove_all(folder);
    }

    // Closes and reopens the store file, as a restart of the app would.
    void reopenStore() {
        engine::UserDefault::getInstance().flush();
        engine::UserDefault::getInstance().openFile(folder + "/other.sqlite");
        engine::UserDefault::getInstance().openFile(storePath());
    }

    std::string storePath() const { return folder + "/UserDefault.sqlite"; }

    std::string folder;
    double clock = 1700000000.0;
};

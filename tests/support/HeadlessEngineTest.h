#pragma once

#include <gtest/gtest.h>

#include "harness/SceneDriver.h"

namespace testsupport {

// The fixture of every test that needs the engine running: each test gets a fresh director in
// the driver's known state, and everything it made is gone when it ends.
class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override { driver.start(); }
    void TearDown() override { driver.finish(); }

    harness::SceneDriver driver;
};

}  // namespace testsupport

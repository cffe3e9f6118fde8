#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"

namespace testsupport {

// Golden pictures: a scene drawn headless is compared with a reference PNG checked in under
// tests/fixtures/render/. Regenerate every reference with
//
//     JELLYRUN_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
//
// and look at the new pictures before committing them.

// The running scene drawn by the software renderer at the director's frame size, exactly as
// the desktop window would show it. With JELLYRUN_RENDER_PARITY=1 the GPU renderer draws it too
// and the test fails where the two disagree (harness/RenderParity.h).
engine::Image drawRunningScene();

// Passes when `actual` has the reference's size and every channel of every pixel is within
// `tolerance` of it. With JELLYRUN_UPDATE_GOLDEN=1 it writes the reference instead (and passes).
// On a mismatch the picture drawn is written to golden-failures/<name>.png in the working folder.
::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         int tolerance = 2);

}  // namespace testsupport

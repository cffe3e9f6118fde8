/*
 * Draws the running scene to a picture and compares such pictures with reference PNGs in the
 * fixtures folder. matchesGolden either rewrites the reference and ends there, or loads it,
 * compares the sizes, then the channels, and saves the drawn picture only on a mismatch. The
 * optional GPU check is separate: it happens while drawing and reports through its own
 * expectations, whatever the golden comparison answers later.
 */
#include "support/GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImageCodec.h"
#include "harness/RenderParity.h"

namespace testsupport {

namespace {

std::string referencePath(const std::string& name) {
    return std::string(JELLYRUN_TEST_FIXTURES) + "/render/" + name + ".png";
}

// A file that cannot be opened yields no bytes, so a missing reference and an empty one both end
// in false before any decoding.
bool readPng(const std::string& path, engine::Image& out) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    engine::sdl::installImageCodec();
    return !bytes.empty() && out.initWithData(bytes.data(), bytes.size(), path);
}

}  // namespace

// A parity problem is recorded as a non-fatal failure, so the software picture is still returned
// and the caller's golden check still runs.
engine::Image drawRunningScene() {
    engine::SoftwareRenderer renderer;
    engine::Director::getInstance().drawScene(renderer);
    engine::Image picture = renderer.toImage();
    if (harness::RenderParity::isAsked()) {
        std::string why;
        harness::RenderParity* parity = harness::RenderParity::shared(why);
        // GoogleTest answers null here outside a running test; the name is then left empty.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
        if (!parity) {
            ADD_FAILURE() << "no GPU renderer for the parity check: " << why;
        } else {
            EXPECT_TRUE(harness::agreeWithin(picture, parity->drawRunningScene(),
                                             "golden-failures/" + name + ".png"))
                << "the GPU renderer's picture differs from the software renderer's";
        }
    }
    return picture;
}

::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         int tolerance) {
    std::string reference = referencePath(name);
    const char* update = std::getenv("JELLYRUN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        if (!actual.saveToPng(reference)) {
            return ::testing::AssertionFailure() << "cannot write the reference " << reference;
        }
        return ::testing::AssertionSuccess() << "rewrote " << reference;
    }
    engine::Image expected;
    if (!readPng(reference, expected)) {
        return ::testing::AssertionFailure()
               << "no reference picture " << reference
               << " (make it with JELLYRUN_UPDATE_GOLDEN=1 and look at it before committing)";
    }
    // Called only while a failure message is built, so a passing test leaves no picture behind.
    auto keepActual = [&] {
        std::filesystem::create_directories("golden-failures");
        std::string path = "golden-failures/" + name + ".png";
        actual.saveToPng(path);
        return std::filesystem::absolute(path).string();
    };
    // This has to come before the channel loop, which walks both buffers with one index bounded by
    // the drawn picture's size.
    if (expected.getWidth() != actual.getWidth() || expected.getHeight() != actual.getHeight()) {
        return ::testing::AssertionFailure()
               << name << ": drew " << actual.getWidth() << " x " << actual.getHeight()
               << ", the reference is " << expected.getWidth() << " x " << expected.getHeight()
               << "; the picture drawn is " << keepActual();
    }
    const std::vector<std::uint8_t>& a = actual.getPixels();
    const std::vector<std::uint8_t>& e = expected.getPixels();
    std::size_t wrong = 0, first = 0;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int difference = std::abs(static_cast<int>(a[i]) - static_cast<int>(e[i]));
        // With a tolerance of 2, 250 against 252 passes and 250 against 253 counts as wrong.
        if (difference > tolerance) {
            // `wrong++` yields the count before this miss, so only the first miss sets `first`.
            first = wrong++ == 0 ? i : first;
            worst = std::max(worst, difference);
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    // Four channels make a pixel: a first miss at byte 1234 in a picture 100 wide is pixel 308,
    // reported as (8, 3).
    std::size_t pixel = first / 4;
    return ::testing::AssertionFailure()
           << name << ": " << wrong << " channels differ by more than " << tolerance << " (worst "
           << worst << "), first at pixel (" << pixel % actual.getWidth() << ", "
           << pixel / actual.getWidth() << "); the picture drawn is " << keepActual();
}

}  // namespace testsupport

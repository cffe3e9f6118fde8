/*
 * Checks the software renderer's picture against one the GPU draws of the same scene. A caller
 * asks `isAsked`, gets the one checker from `shared`, draws with it and hands both pictures to
 * `agreeWithin`, which compares them channel by channel and logs the outcome. No frame may be
 * stepped between the two drawings, or the scene itself could differ.
 */
#include "harness/RenderParity.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace harness {

PictureDifference comparePictures(const engine::Image& a, const engine::Image& b, int tolerance) {
    PictureDifference result;
    // The loop below indexes both pixel lists by the first one's size, so pictures of unequal size
    // must leave here.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
        result.sameSize = false;
        return result;
    }
    const std::vector<std::uint8_t>& p = a.getPixels();
    const std::vector<std::uint8_t>& q = b.getPixels();
    for (std::size_t i = 0; i < p.size(); ++i) {
        int difference = std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i]));
        if (difference > tolerance) {
            ++result.over;
        }
        // Strictly greater, so the position stays that of the first channel with the largest
        // difference.
        if (difference > result.largest) {
            result.largest = difference;
            // Four channels make a pixel: in a picture 320 wide, index 5130 is pixel 1282, which
            // gives x = 2 and y = 4.
            result.x = static_cast<int>(i / 4 % static_cast<std::size_t>(a.getWidth()));
            result.y = static_cast<int>(i / 4 / static_cast<std::size_t>(a.getWidth()));
        }
    }
    return result;
}

bool RenderParity::isAsked() {
    const char* asked = std::getenv("JELLYRUN_RENDER_PARITY");
    return asked != nullptr && std::string(asked) == "1";
}

RenderParity* RenderParity::shared(std::string& why) {
    static std::string failure;
    // The initialiser runs once per process, so a failed start is not tried again. `failure` is
    // static as well, which lets every later call report the same reason.
    static RenderParity* parity = [] {
        auto* made =
            new RenderParity();  // NOLINT(cppcoreguidelines-owning-memory): kept to the end
        if (!made->open(failure)) {
            delete made;  // NOLINT(cppcoreguidelines-owning-memory)
            return static_cast<RenderParity*>(nullptr);
        }
        return made;
    }();
    why = failure;
    if (parity != nullptr) {
        parity->context.makeCurrent();
    }
    return parity;
}

bool RenderParity::open(std::string& why) {
    // The renderer loads its GL functions through the context, so it starts only after the context
    // was made.
    return context.createOffscreen(why) && renderer.start(context.loader(), why);
}

engine::Image RenderParity::drawRunningScene() {
    engine::Director::getInstance().drawScene(renderer);
    return renderer.toImage();
}

bool agreeWithin(const engine::Image& software, const engine::Image& gpu, const std::string& name) {
    PictureDifference d = comparePictures(software, gpu, RenderParity::kTolerance);
    if (!d.sameSize) {
        engine::logError("render parity: %s: the GPU drew %d x %d, the software renderer %d x %d",
                         name.c_str(), gpu.getWidth(), gpu.getHeight(), software.getWidth(),
                         software.getHeight());
        return false;
    }
    if (d.largest > RenderParity::kTolerance) {
        // "out/board.png" becomes "out/board-gpu.png". A name without ".png" is kept whole and
        // gets the ending added, because `substr` then runs to the end.
        std::string kept = name.substr(0, name.rfind(".png")) + "-gpu.png";
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(kept).parent_path(), ignored);
        gpu.saveToPng(kept);
        engine::logError(
            "render parity: %s: largest difference %d at (%d, %d), %zu channels over %d; "
            "the GPU's picture is %s",
            name.c_str(), d.largest, d.x, d.y, d.over, RenderParity::kTolerance, kept.c_str());
        return false;
    }
    engine::log("render parity: %s: largest difference %d", name.c_str(), d.largest);
    return true;
}

}  // namespace harness

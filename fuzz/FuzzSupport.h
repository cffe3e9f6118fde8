#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImageCodec.h"

// What every fuzz target shares: a scratch resource root holding one small picture ("pic.png",
// 16 x 16 pixels of four colours), the headless director at content scale 2 and a small
// software frame to draw into, so bytes reach the readers and what they build is drawn.
namespace fuzzsupport {

inline const std::string& scratchRoot() {
    static const std::string root = [] {
        char pattern[] = "/tmp/jellyrun-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            std::abort();
        }
        return std::string(made);
    }();
    return root;
}

inline void setUpOnce() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::sdl::installImageCodec();
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        pixels[i * 4 + 0] = static_cast<std::uint8_t>(i % 16 < 8 ? 255 : 0);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(i / 16 < 8 ? 255 : 0);
        pixels[i * 4 + 2] = 128;
        pixels[i * 4 + 3] = 255;
    }
    engine::Image(16, 16, pixels).saveToPng(scratchRoot() + "/pic.png");
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(scratchRoot());
    files.setSearchPaths({""});
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(engine::Size(64, 96));
    director.setDesignResolutionSize(32, 48, engine::ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(2);
}

// Writes the bytes to a file of the scratch root and answers its name for FileUtils.
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen((scratchRoot() + "/" + name).c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
    return name;
}

// Draws the running scene into a small frame.
inline void drawFrame() {
    static engine::SoftwareRenderer renderer;
    renderer.setFrameSize(64, 96);
    engine::Director& director = engine::Director::getInstance();
    renderer.setViewport(director.getViewport(), director.getDesignScale(),
                         director.getDesignScale());
    director.drawScene(renderer);
}

inline void drainPool() {
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace fuzzsupport

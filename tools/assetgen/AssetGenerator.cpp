/*
 * Builds the resource tree in stages: the output folder and the text renderer are set up, a pool
 * of threads runs the asset jobs, and the overlay's files and the lookup table follow once the
 * threads have joined. The overlay is listed before the jobs start, because the output tree is
 * told its paths first. A failed asset is remembered while the work goes on, but an output folder
 * that cannot be made or a renderer that is not ready ends the run at once.
 */
#include "tools/assetgen/AssetGenerator.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "tools/assetgen/AssetJobs.h"
#include "tools/assetgen/FileLookup.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Files of the overlay that are notes for people, not assets.
bool isOverlayAsset(const fs::path& relative) {
    std::string name = relative.filename().string();
    return !(name.empty() || name[0] == '.' || (relative == "README.md"));
}

// Paths are relative to the overlay and use forward slashes, so they can be matched against tree
// names. An empty folder name gives an empty set; a listing error is logged and the paths found so
// far are still returned.
std::set<std::string> listOverlay(const std::string& overlayDir) {
    std::set<std::string> paths;
    if (overlayDir.empty()) {
        return paths;
    }
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(overlayDir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        fs::path relative = fs::relative(it->path(), overlayDir);
        if (isOverlayAsset(relative)) {
            paths.insert(relative.generic_string());
        }
    }
    if (error) {
        engine::logError("generateAssets: cannot list the overlay %s: %s", overlayDir.c_str(),
                         error.message().c_str());
    }
    return paths;
}

bool runJobs(const std::vector<AssetJob>& jobs, int threads) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&]() {
        // The atomic counter hands each index to one thread only, and a thread takes the next job
        // as soon as it is free.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (!jobs[i].make()) {
                engine::logError("generateAssets: could not make %s", jobs[i].name.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads put 3 in the pool, 1 puts none.
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    return ok;
}

}  // namespace

bool generateAssets(const GeneratorOptions& options) {
    std::error_code error;
    fs::create_directories(options.outputDir, error);
    if (error) {
        engine::logError("generateAssets: cannot make %s: %s", options.outputDir.c_str(),
                         error.message().c_str());
        return false;
    }
    TextRenderer text;
    if (!text.isReady()) {
        return false;
    }
    OutputTree out(options.outputDir);
    std::set<std::string> overlay = listOverlay(options.overlayDir);
    // The overlay's lookup table is merged into the generated one, not laid over it.
    overlay.erase(kFileLookupName);
    out.setOverlay(options.overlayDir, overlay);

    // The core count may be reported as 0 when unknown; the clamp turns that into one thread.
    int threads = options.threads > 0
                      ? options.threads
                      : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<AssetJob> jobs = makeAssetJobs(out, text);
    bool ok = runJobs(jobs, threads);

    for (const std::string& path : overlay) {
        // The call stands before `&& ok` so that an earlier failure does not skip the remaining
        // files.
        ok = out.layOver((fs::path(options.overlayDir) / path).string(), path) && ok;
    }
    ok = writeFileLookup(out, options.overlayDir, overlay) && ok;
    return out.finish() && ok;
}

}  // namespace assetgen

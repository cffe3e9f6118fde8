#pragma once

#include <string>

namespace assetgen {

// Makes the whole resource tree: every generated asset into `outputDir`, then every file under
// `overlayDir` (when not empty) copied over it, the file-name lookup table, and the removal of
// files a previous run left that this one no longer makes. The output depends only on the code,
// the system fonts and the overlay, never on the clock or the thread count. Answers false after
// logging one line per failed asset.
struct GeneratorOptions {
    std::string outputDir;
    std::string overlayDir;
    int threads = 0;  // 0: one per core, at most 8
};

bool generateAssets(const GeneratorOptions& options);

}  // namespace assetgen

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// One independent piece of the tree (a picture, a sheet, a sound); jobs may run on any thread.
struct AssetJob {
    std::string name;
    std::function<bool()> make;
};

// Every generated asset, as jobs writing into `out`; both must outlive the jobs.
std::vector<AssetJob> makeAssetJobs(OutputTree& out, TextRenderer& text);

}  // namespace assetgen

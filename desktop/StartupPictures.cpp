/*
 * Carries a list of picture paths from one start to the next. prefetch reads the old list and
 * hands its paths to the texture cache; remember later asks the cache what was really loaded and
 * rewrites the file if that differs. lastList joins the two: it holds the file's text as read.
 */
#include "StartupPictures.h"

#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

StartupPictures::StartupPictures(std::string listPath) : listPath(std::move(listPath)) {}

StartupPictures::~StartupPictures() {
    engine::TextureCache::getInstance().dropPrefetched();
}

void StartupPictures::prefetch() {
    std::error_code missing;
    std::string why;
    if (!std::filesystem::exists(listPath, missing)) {
        return;  // the first start
    }
    if (!engine::readBoundedFile(listPath, engine::filelimit::kList, lastList, why)) {
        engine::logError("jellyrun: cannot read the start-up picture list '%s': %s",
                         listPath.c_str(), why.c_str());
        return;
    }
    std::vector<std::string> paths;
    std::istringstream lines(lastList);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            paths.push_back(line);
        }
    }
    engine::TextureCache::getInstance().prefetch(paths);
}

void StartupPictures::remember() {
    if (remembered) {
        return;
    }
    // Set before the work, so a list that cannot be written is reported once and not tried again
    // after every frame.
    remembered = true;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.dropPrefetched();
    std::string list;
    for (const std::string& path : cache.getLoadedFiles()) {
        list += path + "\n";
    }
    // Compared as text, order included; with no earlier file, lastList is empty and any loaded
    // picture causes a write.
    if (list == lastList) {
        return;
    }
    // Written beside and renamed over, so whatever stood at the path (even a pipe) is replaced.
    if (!engine::FileUtils::getInstance().writeStringToFile(list, listPath)) {
        engine::logError("jellyrun: cannot write the start-up picture list '%s'", listPath.c_str());
    }
}

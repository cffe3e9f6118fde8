#include "StartupPictures.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

StartupPictures::StartupPictures(std::string listPath) : listPath(std::move(listPath)) {}

StartupPictures::~StartupPictures() {
    engine::TextureCache::getInstance().dropPrefetched();
}

void StartupPictures::prefetch() {
    std::ifstream file(listPath);
    std::ostringstream text;
    text << file.rdbuf();
    lastList = text.str();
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
    remembered = true;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.dropPrefetched();
    std::string list;
    for (const std::string& path : cache.getLoadedFiles()) {
        list += path + "\n";
    }
    if (list == lastList) {
        return;
    }
    std::ofstream file(listPath, std::ios::trunc);
    file << list;
    if (!file) {
        engine::logError("jellyrun: cannot write the start-up picture list '%s'", listPath.c_str());
    }
}

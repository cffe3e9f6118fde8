/*
 * Writes generated assets below one root folder and remembers their paths, so that a later run can
 * delete whatever is no longer produced. Generated writes go through an overlay check and then
 * store, which compares, writes and records; layOver goes to store directly. The overlay has to be
 * set before the first generated write, and its files laid over before finish, because a skipped
 * path is not recorded and would count as stale. One mutex guards the overlay settings and the
 * recorded set, while disk work runs outside it.
 */
#include "tools/assetgen/OutputTree.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifestName = ".assetgen-files";

bool readFile(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad, so this singles out a real read error.
    return !in.bad();
}

}  // namespace

OutputTree::OutputTree(std::string root) : root(std::move(root)) {}

void OutputTree::setOverlay(std::string folder, std::set<std::string> paths) {
    std::lock_guard<std::mutex> lock(mutex);
    overlayFolder = std::move(folder);
    overridden = std::move(paths);
}

std::string OutputTree::getOverlayFile(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    return overridden.count(path) ? (fs::path(overlayFolder) / path).string() : std::string();
}

std::vector<std::string> OutputTree::getOverlayPaths() const {
    std::lock_guard<std::mutex> lock(mutex);
    return {overridden.begin(), overridden.end()};
}

bool OutputTree::isOverridden(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex);
    return overridden.count(path) > 0;
}

bool OutputTree::store(const std::string& path, const std::uint8_t* data, std::size_t size) {
    fs::path target = fs::path(root) / path;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        engine::logError("OutputTree: cannot make the folder of %s: %s", target.c_str(),
                         error.message().c_str());
        return false;
    }
    std::vector<std::uint8_t> existing;
    // A file that is missing or unreadable counts as different and is written anew. The size test
    // must come before std::equal, which takes its length from existing alone and could otherwise
    // read past data.
    bool same = readFile(target, existing) && existing.size() == size &&
                std::equal(existing.begin(), existing.end(), data);
    if (!same) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so a late write error shows up in the stream state tested
        // next.
        out.close();
        if (!out) {
            engine::logError("OutputTree: cannot write %s", target.c_str());
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Recorded even when the bytes were unchanged; otherwise finish would delete an up-to-date
    // file.
    written.insert(path);
    return true;
}

bool OutputTree::write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (isOverridden(path)) {
        return true;
    }
    return store(path, bytes.data(), bytes.size());
}

bool OutputTree::write(const std::string& path, const std::string& text) {
    if (isOverridden(path)) {
        return true;
    }
    return store(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool OutputTree::writePng(const std::string& path, const Canvas& canvas) {
    if (isOverridden(path)) {
        return true;
    }
    std::vector<std::uint8_t> png = canvas.encodePng();
    if (png.empty()) {
        engine::logError("OutputTree: nothing to write for %s", path.c_str());
        return false;
    }
    return store(path, png.data(), png.size());
}

bool OutputTree::copyIn(const std::string& source, const std::string& path) {
    return isOverridden(path) || layOver(source, path);
}

// Makes no overlay check, since overlay files have to get in under overridden paths; copyIn does
// its own check first.
bool OutputTree::layOver(const std::string& source, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(source, bytes)) {
        engine::logError("OutputTree: cannot read %s for %s", source.c_str(), path.c_str());
        return false;
    }
    return store(path, bytes.data(), bytes.size());
}

std::vector<std::string> OutputTree::getPaths() const {
    std::lock_guard<std::mutex> lock(mutex);
    return {written.begin(), written.end()};
}

bool OutputTree::finish() {
    fs::path manifest = fs::path(root) / kManifestName;
    std::ifstream previous(manifest);
    std::string line;
    std::vector<std::string> current = getPaths();
    std::set<std::string> keep(current.begin(), current.end());
    // With no manifest from an earlier run the loop ends at once and nothing is deleted.
    while (std::getline(previous, line)) {
        // Only names this tool wrote, inside the tree, are ever deleted.
        if (line.empty() || line[0] == '/' || keep.count(line) ||
            line.find("..") != std::string::npos) {
            continue;
        }
        std::error_code error;
        // The error_code overload does not throw, and a file that is already gone is no failure.
        fs::remove(fs::path(root) / line, error);
    }
    std::ostringstream list;
    for (const std::string& path : current) {
        list << path << '\n';
    }
    std::string text = list.str();
    std::ofstream out(manifest, std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        engine::logError("OutputTree: cannot write %s", manifest.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen

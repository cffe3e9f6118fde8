#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

class Canvas;

// The resource tree being produced. Paths are relative to its root, with '/' separators. A file
// is only rewritten when its bytes change, so a rerun leaves untouched files alone; paths that
// the overlay provides are skipped by the generated writes, since the overlay's file wins. Every
// call may come from any thread.
class OutputTree {
public:
    explicit OutputTree(std::string root);

    const std::string& getRoot() const { return root; }

    // The overlay folder and the names (relative paths) it will provide, so generated writes
    // leave them be.
    void setOverlay(std::string folder, std::set<std::string> paths);
    bool isOverridden(const std::string& path) const;
    // The overlay's file for `path`, or empty when the overlay has none.
    std::string getOverlayFile(const std::string& path) const;
    // The names the overlay provides, sorted.
    std::vector<std::string> getOverlayPaths() const;

    // False with one error line when the folder or the file cannot be written.
    bool write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    bool write(const std::string& path, const std::string& text);
    bool writePng(const std::string& path, const Canvas& canvas);
    // Copies a file from outside the tree into it, unless the overlay provides that path.
    bool copyIn(const std::string& source, const std::string& path);
    // Copies an overlay file into the tree.
    bool layOver(const std::string& source, const std::string& path);

    // Every path written or copied so far, sorted.
    std::vector<std::string> getPaths() const;
    // Deletes what the previous run produced and this one did not, then records this run's list
    // in the tree, so stale files do not linger after an asset is renamed or an overlay removed.
    bool finish();

private:
    bool store(const std::string& path, const std::uint8_t* data, std::size_t size);

    std::string root;
    mutable std::mutex mutex;
    std::string overlayFolder;
    std::set<std::string> overridden;
    std::set<std::string> written;
};

}  // namespace assetgen

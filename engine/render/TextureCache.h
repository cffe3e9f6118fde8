#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// The textures of the app's picture files, decoded once and shared. Files are found through
// FileUtils and cached under their full path; pictures made in memory can be cached under a key
// of the caller's choosing. The cache holds one reference to each texture; callers that keep a
// texture beyond the current frame retain it. On the engine's thread only (EngineThread.h); the
// helper threads of `prefetch` read files and decode plain Images, touching no engine object.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a picture file, or null (one error line) when it is missing or unreadable.
    Texture2D* addImage(const std::string& filename);
    // Caches a texture of `image` under `key`, replacing what was there.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The cached texture for a file name or key, or null; never loads.
    Texture2D* getTextureForKey(const std::string& filenameOrKey) const;

    // Start-up help: decodes these picture files (full paths, as `getLoadedFiles` gives them) on
    // helper threads, so that a later addImage of one of them only waits for its own picture.
    // The helpers read files and decode, nothing else; pictures never asked for are let go by
    // `dropPrefetched`. Replaces an earlier prefetch.
    void prefetch(const std::vector<std::string>& fullPaths);
    void dropPrefetched();
    // How many pictures addImage has found decoded ahead, to see what a prefetch saved.
    std::size_t getPrefetchedTaken() const { return prefetchedTaken; }
    // Full paths of the picture files made into textures so far, in the order they were loaded
    // (a file loaded again after its texture was removed comes again).
    const std::vector<std::string>& getLoadedFiles() const { return loadedFiles; }

    // Drops textures nobody else holds a reference to.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures.size(); }

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    class Prefetch;

    TextureCache();
    std::string keyFor(const std::string& filenameOrKey) const;

    std::map<std::string, RefPtr<Texture2D>> textures;
    std::vector<std::string> loadedFiles;
    std::unique_ptr<Prefetch> prefetched;
    std::size_t prefetchedTaken = 0;
};

}  // namespace engine

#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// The textures of the app's picture files, decoded once and shared. Files are found through
// FileUtils and cached under their full path; pictures made in memory can be cached under a key
// of the caller's choosing. The cache holds one reference to each texture; callers that keep a
// texture beyond the current frame retain it. Main thread only.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a picture file, or null (one error line) when it is missing or unreadable.
    Texture2D* addImage(const std::string& filename);
    // Caches a texture of `image` under `key`, replacing what was there.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The cached texture for a file name or key, or null; never loads.
    Texture2D* getTextureForKey(const std::string& filenameOrKey) const;

    // Drops textures nobody else holds a reference to.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& filenameOrKey) const;

    std::map<std::string, RefPtr<Texture2D>> textures;
};

}  // namespace engine

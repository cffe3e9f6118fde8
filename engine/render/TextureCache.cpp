#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& filenameOrKey) const {
    if (textures.count(filenameOrKey) != 0) {
        return filenameOrKey;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(filenameOrKey);
    return fullPath.empty() ? filenameOrKey : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) {
        logError("TextureCache: addImage with an empty file name");
        return nullptr;
    }
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(filename);
    if (fullPath.empty()) {
        logError("TextureCache: picture '%s' not found", filename.c_str());
        return nullptr;
    }
    auto found = textures.find(fullPath);
    if (found != textures.end()) {
        return found->second.get();
    }
    std::vector<std::uint8_t> bytes = files.getDataFromFile(fullPath);
    Image image;
    if (!image.initWithData(bytes.data(), bytes.size(), fullPath)) {
        return nullptr;
    }
    return addImage(image, fullPath);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    RefPtr<Texture2D> texture(Texture2D::create(image));
    if (!texture) {
        logError("TextureCache: cannot make a texture for '%s'", key.c_str());
        return nullptr;
    }
    textures[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& filenameOrKey) const {
    auto found = textures.find(keyFor(filenameOrKey));
    return found == textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        // One reference is ours; a texture still in the frame's pool counts as used.
        if (it->second->getReferenceCount() == 1) {
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures.begin(); it != textures.end();) {
        it = it->second.get() == texture ? textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& filenameOrKey) {
    textures.erase(keyFor(filenameOrKey));
}

void TextureCache::removeAllTextures() {
    textures.clear();
}

}  // namespace engine

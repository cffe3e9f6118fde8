#include "engine/particles/ParticleTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/files/Base64.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Inflate.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// An embedded particle picture is small; anything bigger is a broken or hostile file.
constexpr std::size_t kMaxPictureBytes = 16u << 20;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool isCompressed(const std::vector<std::uint8_t>& bytes) {
    // gzip magic, or a zlib header (deflate method, check bits make the first word a multiple of
    // 31).
    return startsWith(bytes, {0x1F, 0x8B}) ||
           (bytes.size() >= 2 && (bytes[0] & 0x0F) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0);
}

bool looksLikePicture(const std::vector<std::uint8_t>& bytes) {
    return startsWith(bytes, {0x89, 'P', 'N', 'G'}) || startsWith(bytes, {0xFF, 0xD8});
}

Texture2D* decodeEmbedded(const std::string& imageData, const std::string& key,
                          const std::string& effectPath) {
    // A property list may hold the picture as <data> (already decoded) or as base64 text.
    // Binary pictures and streams start with bytes that are not base64 characters.
    std::vector<std::uint8_t> bytes;
    if (!decodeBase64(imageData.data(), imageData.size(), bytes)) {
        bytes.assign(imageData.begin(), imageData.end());
        if (!isCompressed(bytes) && !looksLikePicture(bytes)) {
            logError("ParticleSystem: '%s': textureImageData is neither base64 nor a picture",
                     effectPath.c_str());
            return nullptr;
        }
    }
    if (isCompressed(bytes)) {
        std::vector<std::uint8_t> inflated;
        InflateFault fault = InflateFault::None;
        if (!inflateBounded(bytes.data(), bytes.size(), kMaxPictureBytes, inflated, fault)) {
            logError("ParticleSystem: '%s': textureImageData does not inflate", effectPath.c_str());
            return nullptr;
        }
        bytes.swap(inflated);
    }
    Image image;
    if (!image.initWithData(bytes.data(), bytes.size(), effectPath)) {
        return nullptr;
    }
    return TextureCache::getInstance().addImage(image, key);
}

}  // namespace

Texture2D* loadParticleTexture(const std::string& textureFileName, const std::string& imageData,
                               const std::string& effectPath) {
    TextureCache& cache = TextureCache::getInstance();
    FileUtils& files = FileUtils::getInstance();
    if (!textureFileName.empty()) {
        for (const std::string& candidate :
             {folderOf(effectPath) + textureFileName, textureFileName}) {
            if (files.isFileExist(candidate)) {
                if (Texture2D* texture = cache.addImage(candidate)) {
                    return texture;
                }
            }
        }
    }
    // Effects often embed different pictures under one name, so the key includes the effect.
    const std::string key = effectPath + "#" + textureFileName;
    if (Texture2D* cached = cache.getTextureForKey(key)) {
        return cached;
    }
    if (imageData.empty()) {
        logError("ParticleSystem: '%s': picture '%s' not found and none embedded",
                 effectPath.c_str(), textureFileName.c_str());
        return nullptr;
    }
    return decodeEmbedded(imageData, key, effectPath);
}

}  // namespace engine

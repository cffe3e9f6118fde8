/*
 * Loads picture files into shared textures, with an optional head start on helper threads.
 * `addImage` resolves a name to its full path, returns the cached texture if there is one, then
 * tries the prefetched picture and last reads and decodes the file itself. The helpers and the
 * engine's thread share only the `Prefetch` object, where a mutex guards the handover of each
 * picture. Textures are made on the calling thread alone, after the picture has been handed over.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

// Pictures decoded ahead on a few helper threads, each handed over once.
class TextureCache::Prefetch {
public:
    // `paths` is declared before `pictures` and `ready`, so it is already filled when its size
    // sets theirs. At most four helpers start, and no more than there are pictures or hardware
    // threads; the inner maximum covers `hardware_concurrency` returning 0. Ten pictures on two
    // hardware threads get two helpers.
    explicit Prefetch(std::vector<std::string> fullPaths)
        : paths(std::move(fullPaths)), pictures(paths.size()), ready(paths.size()) {
        std::size_t helpers = std::min<std::size_t>(
            {paths.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
        for (std::size_t i = 0; i < helpers; ++i) {
            workers.emplace_back([this] { work(); });
        }
    }
    // Blocks until each helper has finished the picture it is on, since `stopping` is only looked
    // at between pictures. The join must come before the members the helpers use are destroyed.
    ~Prefetch() {
        stopping = true;
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

    // Waits for the picture of `fullPath` if it is one of ours; false when it is not, or when it
    // could not be read (the caller then loads it the usual way and reports the fault).
    bool take(const std::string& fullPath, Image& out) {
        auto found = std::find(paths.begin(), paths.end(), fullPath);
        if (found == paths.end()) {
            return false;
        }
        std::size_t i = static_cast<std::size_t>(found - paths.begin());
        std::unique_lock<std::mutex> lock(mutex);
        // `ready[i]` stays set after a picture is taken, so asking for the same path again does
        // not wait: it finds an empty picture and returns false.
        decoded.wait(lock, [&] { return ready[i] != 0; });
        if (pictures[i].isEmpty()) {
            return false;
        }
        out = std::move(pictures[i]);
        pictures[i] = Image();
        return true;
    }

private:
    // Only the owning thread takes pictures, and it is the one that stops the helpers, so an
    // item left undone when stopping has no one waiting for it.
    void work() {
        // Each `next++` claims an index no other helper gets, so reading and decoding need no
        // lock. Every helper ends by drawing one index past the end, or by seeing `stopping`.
        for (std::size_t i = next++; i < paths.size() && !stopping; i = next++) {
            Image picture;
            std::vector<std::uint8_t> bytes;
            std::string ignored;  // the usual load reports a file it cannot read
            if (readBoundedFile(paths[i], filelimit::kPicture, bytes, ignored) && !bytes.empty()) {
                picture.initWithData(bytes.data(), bytes.size(), paths[i]);
            }
            std::lock_guard<std::mutex> lock(mutex);
            pictures[i] = std::move(picture);
            // Set for a failed read or decode too, with the picture left empty; otherwise `take`
            // would wait for it forever.
            ready[i] = 1;
            decoded.notify_all();
        }
    }

    std::vector<std::string> paths;
    std::vector<Image> pictures;
    std::vector<char> ready;
    std::mutex mutex;
    std::condition_variable decoded;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;
};

TextureCache::TextureCache() = default;
// Defined here because destroying the `unique_ptr` needs the complete `Prefetch`, which the header
// only declares.
TextureCache::~TextureCache() = default;

void TextureCache::prefetch(const std::vector<std::string>& fullPaths) {
    // Joins the earlier helpers before new ones start, so two sets never run side by side; the
    // caller waits for the pictures they are still decoding.
    prefetched.reset();
    if (!fullPaths.empty()) {
        prefetched = std::make_unique<Prefetch>(fullPaths);
    }
}

void TextureCache::dropPrefetched() {
    prefetched.reset();
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// An exact key wins over a file lookup, so a picture cached from memory is found even if a file
// has the same name. A name that resolves to no file comes back unchanged.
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
    // Searching by full path lets different names for one file share a texture.
    auto found = textures.find(fullPath);
    if (found != textures.end()) {
        return found->second.get();
    }
    Image image;
    if (prefetched && prefetched->take(fullPath, image)) {
        ++prefetchedTaken;
    } else {
        std::vector<std::uint8_t> bytes = files.getDataFromFile(fullPath, filelimit::kPicture);
        if (!image.initWithData(bytes.data(), bytes.size(), fullPath)) {
            return nullptr;
        }
    }
    Texture2D* texture = addImage(image, fullPath);
    if (texture) {
        // Recorded only once the texture exists, so a later prefetch from this list is not given
        // files that failed here.
        loadedFiles.push_back(fullPath);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    RefPtr<Texture2D> texture(Texture2D::create(image));
    if (!texture) {
        logError("TextureCache: cannot make a texture for '%s'", key.c_str());
        return nullptr;
    }
    // A texture already under this key loses only the cache's reference; whoever retained it goes
    // on using the old picture. The pointer returned stays valid through the reference stored
    // here.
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

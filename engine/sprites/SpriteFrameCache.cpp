/*
 * Resolves sprite frame names to regions of textures, described by property lists. A sheet is
 * either turned into frames at once or only registered by name, with its parsed list parked until
 * a lookup needs it; both routes end in addFrames, which checks each rectangle against the texture
 * before storing it. Four containers share the state: finished frames, names still pending, parked
 * sheets, and the paths already taken. The full path of the list ties them together, so code that
 * drops a sheet has to keep them in step.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The numbers of a geometry string such as "{{1,2},{3,4}}" or "{5,6}", in order.
std::vector<float> numbersIn(const std::string& text) {
    // strtof fails on braces and commas, so those are stepped over one character at a time, and
    // each turn moves p forward. "{{1,2},{3,4}}" gives 1, 2, 3, 4. Callers judge the text by how
    // many numbers came out, not by its punctuation.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        float value = std::strtof(p, &end);
        if (end != p) {
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

// Leaves `out` untouched unless exactly four numbers are found, read as x, y, width, height.
bool parseRect(const Value& value, Rect& out) {
    std::vector<float> n = numbersIn(value.asString());
    if (n.size() != 4) {
        return false;
    }
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

// Anything but two numbers counts as no offset, so a malformed entry does not cost the frame.
Vec2 parseVec2(const Value& value) {
    std::vector<float> n = numbersIn(value.asString());
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size parseSize(const Value& value, Size fallback) {
    std::vector<float> n = numbersIn(value.asString());
    return n.size() == 2 ? Size(n[0], n[1]) : fallback;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and "menu.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

// The texture of a sheet that does not name one by the caller: the metadata's file next to the
// sheet first, then by name through the search paths; without a name, the sheet's own name
// with ".png".
std::string textureNamedBy(const ValueMap& sheet, const std::string& plistPath,
                           const std::string& plist) {
    // A static empty map gives `metadata` something to refer to when the sheet has no such entry,
    // without copying the map when it does.
    static const ValueMap none;
    auto metadataEntry = sheet.find("metadata");
    const ValueMap& metadata =
        metadataEntry == sheet.end() ? none : metadataEntry->second.asValueMap();
    auto named = metadata.find("textureFileName");
    if (named == metadata.end()) {
        named = metadata.find("realTextureFileName");
    }
    std::string candidates[2];
    if (named != metadata.end() && !named->second.asString().empty()) {
        candidates[0] = folderOf(plistPath) + named->second.asString();
        candidates[1] = named->second.asString();
    } else {
        candidates[0] = withPngExtension(plistPath);
        candidates[1] = withPngExtension(plist);
    }
    // The second candidate is returned without a check, so the result may name a file that does
    // not exist. addSheet notices when the texture fails to load, addSpriteFramesWhenNeeded by
    // testing for the file itself.
    return FileUtils::getInstance().isFileExist(candidates[0]) ? candidates[0] : candidates[1];
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// Answers false when the frame has no rectangle in the keys of its format.
bool readFrame(const ValueMap& frame, int format, FrameGeometry& out) {
    // Returns a reference, so a missing key needs a null Value that outlives the call; hence the
    // static.
    auto get = [&frame](const char* key) -> const Value& {
        static const Value none;
        auto found = frame.find(key);
        return found == frame.end() ? none : found->second;
    };
    if (format == 0) {
        if (get("width").isNull() || get("height").isNull()) {
            return false;
        }
        out.rect = {get("x").asFloat(), get("y").asFloat(), get("width").asFloat(),
                    get("height").asFloat()};
        out.offset = {get("offsetX").asFloat(), get("offsetY").asFloat()};
        // The rectangle has to be filled in first, because its size is the fallback for the
        // original size. The sign is dropped: an original width of -40 is taken as 40.
        out.original = {std::fabs(get("originalWidth").asFloat(out.rect.size.width)),
                        std::fabs(get("originalHeight").asFloat(out.rect.size.height))};
        return true;
    }
    if (format == 3) {
        if (!parseRect(get("textureRect"), out.rect)) {
            return false;
        }
        out.rotated = get("textureRotated").asBool();
        out.offset = parseVec2(get("spriteOffset"));
        out.original = parseSize(get("spriteSourceSize"), out.rect.size);
        return true;
    }
    // Formats 1 and 2 share these keys; addFrames has already turned away numbers outside 0 to 3.
    if (!parseRect(get("frame"), out.rect)) {
        return false;
    }
    out.rotated = get("rotated").asBool();
    out.offset = parseVec2(get("offset"));
    out.original = parseSize(get("sourceSize"), out.rect.size);
    return true;
}

// A sheet is untrusted: a frame must be a finite rectangle within the texture (turned when
// rotated), or drawing it would sample outside the picture.
bool insideTexture(const FrameGeometry& geometry, const Texture2D& texture) {
    const Rect& r = geometry.rect;
    // strtof also accepts "nan" and "inf". The bounds below look at the rectangle only, so this
    // loop is what keeps such values out of the offset and the original size.
    for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height, geometry.offset.x,
                    geometry.offset.y, geometry.original.width, geometry.original.height}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    // The rectangle stores the unturned size, so a rotated frame covers height by width in the
    // texture. In a 128x64 texture, a 20x60 frame at (100,0) fits unrotated (100+20 = 120) but not
    // rotated (100+60 = 160).
    float wide = geometry.rotated ? r.size.height : r.size.width;
    float high = geometry.rotated ? r.size.width : r.size.height;
    return r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0 &&
           r.origin.x + wide <= static_cast<float>(texture.getPixelsWide()) &&
           r.origin.y + high <= static_cast<float>(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return addSheet(plist, &textureFile);
}

// An empty result has two meanings, told apart by `known`: true for a sheet already taken, which
// callers report as success, false for a failure.
std::optional<ValueMap> SpriteFrameCache::newSheet(const std::string& plist, std::string& plistPath,
                                                   bool& known) const {
    FileUtils& files = FileUtils::getInstance();
    plistPath = files.fullPathForFilename(plist);
    known = false;
    if (plistPath.empty()) {
        logError("SpriteFrameCache: sheet '%s' not found", plist.c_str());
        return std::nullopt;
    }
    // Compared by resolved path, so two spellings that lead to the same file count as one sheet.
    if (loadedSheets.count(plistPath) != 0) {
        known = true;
        return std::nullopt;
    }
    return files.getValueMapFromFile(plistPath);
}

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string* textureFile) {
    std::string plistPath;
    bool known = false;
    std::optional<ValueMap> read = newSheet(plist, plistPath, known);
    if (!read) {
        return known;
    }
    const ValueMap& sheet = *read;
    std::string textureName =
        textureFile != nullptr ? *textureFile : textureNamedBy(sheet, plistPath, plist);
    Texture2D* texture = TextureCache::getInstance().addImage(textureName);
    if (texture == nullptr) {
        logError("SpriteFrameCache: sheet '%s' has no readable texture '%s'", plist.c_str(),
                 textureName.c_str());
        return false;
    }
    // The sheet is marked as loaded only at the end of addFrames, so a call that fails before then
    // can be repeated.
    return addFrames(plistPath, sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWhenNeeded(const std::string& plist) {
    std::string plistPath;
    bool known = false;
    std::optional<ValueMap> read = newSheet(plist, plistPath, known);
    if (!read) {
        return known;
    }
    // Not const, because the map is moved into sheetsToCome below.
    ValueMap& sheet = *read;
    std::string texture = textureNamedBy(sheet, plistPath, plist);
    auto framesEntry = sheet.find("frames");
    if (!FileUtils::getInstance().isFileExist(texture) || framesEntry == sheet.end() ||
        framesEntry->second.getType() != Value::Type::Map) {
        logError("SpriteFrameCache: sheet '%s' has no frames or no texture '%s'", plist.c_str(),
                 texture.c_str());
        return false;
    }
    for (const auto& [name, value] : framesEntry->second.asValueMap()) {
        // Names that already have a frame keep it. A name still pending from another sheet is
        // redirected to this one.
        if (frames.count(name) == 0) {
            framesToCome[name] = plistPath;
        }
        for (const Value& alias : value["aliases"].asValueVector()) {
            if (frames.count(alias.asString()) == 0) {
                framesToCome[alias.asString()] = plistPath;
            }
        }
    }
    // Must follow the loop, which iterates over a map inside `sheet`.
    sheetsToCome[plistPath] = {std::move(sheet), std::move(texture)};
    loadedSheets.insert(plistPath);
    return true;
}

SpriteFrame* SpriteFrameCache::frameToCome(const std::string& name) {
    auto toCome = framesToCome.find(name);
    if (toCome == framesToCome.end()) {
        return nullptr;
    }
    // A copy, since the entry it comes from is erased below while the path is still needed.
    const std::string plistPath = toCome->second;
    if (FileUtils::getInstance().isFileExist(name)) {
        if (Texture2D* texture = TextureCache::getInstance().addImage(name)) {
            RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(
                texture, Rect(Vec2(), texture->getContentSizeInPixels())));
            // Filed under the sheet's path although the picture has its own file, so removing the
            // sheet removes this frame too. The sheet stays parked for its other names.
            frames[name] = {frame, plistPath};
            framesToCome.erase(toCome);
            return frame.get();
        }
    }
    auto sheet = sheetsToCome.find(plistPath);
    if (sheet != sheetsToCome.end()) {
        // Taken out of the map before its entry is erased; addFrames still reads the property list
        // from it.
        SheetToCome pending = std::move(sheet->second);
        sheetsToCome.erase(sheet);
        // All the sheet's names stop being pending before the texture is loaded, so a texture that
        // cannot be read is tried once, not at each lookup.
        for (auto it = framesToCome.begin(); it != framesToCome.end();) {
            it = it->second == plistPath ? framesToCome.erase(it) : std::next(it);
        }
        if (Texture2D* texture = TextureCache::getInstance().addImage(pending.texture)) {
            addFrames(plistPath, pending.sheet, texture);
        } else {
            logError("SpriteFrameCache: sheet '%s' has no readable texture '%s'", plistPath.c_str(),
                     pending.texture.c_str());
        }
    }
    // Looked up again because addFrames may have skipped this very frame, or the texture may have
    // failed.
    auto found = frames.find(name);
    return found != frames.end() ? found->second.frame.get() : nullptr;
}

bool SpriteFrameCache::addFrames(const std::string& plistPath, const ValueMap& sheet,
                                 Texture2D* texture) {
    auto framesEntry = sheet.find("frames");
    if (framesEntry == sheet.end() || framesEntry->second.getType() != Value::Type::Map) {
        logError("SpriteFrameCache: sheet '%s' has no \"frames\" dictionary", plistPath.c_str());
        return false;
    }
    // A sheet without metadata is read as format 0.
    int format = 0;
    auto metadata = sheet.find("metadata");
    if (metadata != sheet.end()) {
        format = metadata->second["format"].asInt(0);
    }
    if (format < 0 || format > 3) {
        logError("SpriteFrameCache: sheet '%s' has format %d; formats 0 to 3 are read",
                 plistPath.c_str(), format);
        return false;
    }
    for (const auto& [name, value] : framesEntry->second.asValueMap()) {
        FrameGeometry geometry;
        if (!readFrame(value.asValueMap(), format, geometry)) {
            logError("SpriteFrameCache: frame '%s' of sheet '%s' has no rectangle; skipped",
                     name.c_str(), plistPath.c_str());
            // One bad frame does not fail the sheet; even with every frame skipped the result is
            // true.
            continue;
        }
        if (!insideTexture(geometry, *texture)) {
            logError(
                "SpriteFrameCache: frame '%s' of sheet '%s' does not lie inside its texture; "
                "skipped",
                name.c_str(), plistPath.c_str());
            continue;
        }
        RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(
            texture, geometry.rect, geometry.rotated, geometry.offset, geometry.original));
        // A frame a picture file stood in for stays the one sprites show.
        frames.emplace(name, Entry{frame, plistPath});
        // Aliases share the frame object, each entry with its own reference, which
        // removeUnusedSpriteFrames relies on when it counts. As emplace keeps existing entries,
        // the first frame stored under a name wins.
        for (const Value& alias : value["aliases"].asValueVector()) {
            frames.emplace(alias.asString(), Entry{frame, plistPath});
        }
    }
    loadedSheets.insert(plistPath);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        logError("SpriteFrameCache: addSpriteFrame '%s' without a frame", name.c_str());
        return;
    }
    // Unlike frames from a sheet, this replaces one already stored under the name. It also hides a
    // pending frame of that name, since finished frames are looked up first.
    frames[name] = {RefPtr<SpriteFrame>(frame), ""};
}

// The pointer is borrowed: the cache keeps its own reference, so a caller that outlasts the cache
// entry needs another.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames.find(name);
    if (found == frames.end()) {
        if (SpriteFrame* frame = frameToCome(name)) {
            return frame;
        }
        logError("SpriteFrameCache: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return found->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames.clear();
    // Must be cleared along with the frames, or adding a sheet again would count as already done
    // and bring nothing back.
    loadedSheets.clear();
    sheetsToCome.clear();
    framesToCome.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string plistPath = FileUtils::getInstance().fullPathForFilename(plist);
    for (auto it = frames.begin(); it != frames.end();) {
        it = it->second.sheet == plistPath ? frames.erase(it) : std::next(it);
    }
    // Pending names and the parked list go too, otherwise a later lookup would bring the removed
    // sheet back.
    for (auto it = framesToCome.begin(); it != framesToCome.end();) {
        it = it->second == plistPath ? framesToCome.erase(it) : std::next(it);
    }
    sheetsToCome.erase(plistPath);
    loadedSheets.erase(plistPath);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame under several names (aliases) is unused when the cache holds all its references.
    std::map<const SpriteFrame*, unsigned> entriesPerFrame;
    for (const auto& entry : frames) {
        ++entriesPerFrame[entry.second.frame.get()];
    }
    // Decided for all frames before anything is erased, because each erased entry lowers the
    // count. A frame with a name and two aliases has 3 entries: a count of 3 means unused, 4 means
    // something else holds it.
    std::set<const SpriteFrame*> unused;
    for (const auto& [frame, entries] : entriesPerFrame) {
        if (frame->getReferenceCount() == entries) {
            unused.insert(frame);
        }
    }
    for (auto it = frames.begin(); it != frames.end();) {
        if (unused.count(it->second.frame.get()) != 0) {
            // Forgetting the sheet lets a later call load it again and restore the dropped frames;
            // those still in the cache are kept by emplace.
            loadedSheets.erase(it->second.sheet);
            it = frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

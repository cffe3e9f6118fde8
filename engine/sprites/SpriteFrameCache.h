#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/files/Value.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

// The named frames of the app's sprite sheets, read from texture-atlas property lists (formats
// 0 to 3: a "frames" dictionary and a "metadata" dictionary naming the texture). The cache holds
// one reference to each frame; a sprite showing a frame holds another. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of a sheet (once; a second call for the same file does nothing). The
    // texture is "metadata"/"textureFileName" next to the property list, else the property list's
    // name with ".png". False (one error line naming the file) when the list or its texture cannot
    // be read; frames that lack a rectangle are skipped with an error line each.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (one error line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames.count(name) != 0; }

    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames that no sprite shows.
    void removeUnusedSpriteFrames();

private:
    SpriteFrameCache() = default;
    // Both ways of adding a sheet; a null `textureFile` takes the texture the sheet names.
    bool addSheet(const std::string& plist, const std::string* textureFile);
    bool addFrames(const std::string& plistPath, const ValueMap& sheet, Texture2D* texture);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // full path of the property list it came from; "" when added by hand
    };
    std::map<std::string, Entry> frames;
    std::set<std::string> loadedSheets;
};

}  // namespace engine

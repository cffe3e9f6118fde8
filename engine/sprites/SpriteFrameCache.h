#pragma once

#include <map>
#include <optional>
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
    // Knows a sheet's frames by name now but decodes its texture only when one of them is first
    // asked for that no picture file of the same name can stand in for (the file's frame is kept
    // then). A start-up can so show its first screen without decoding a big shared sheet. False
    // (one error line) when the list or its texture is missing; later calls for the same file,
    // of either kind, do nothing.
    bool addSpriteFramesWhenNeeded(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (one error line) when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const {
        return frames.count(name) != 0 || framesToCome.count(name) != 0;
    }

    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames that no sprite shows.
    void removeUnusedSpriteFrames();

private:
    SpriteFrameCache() = default;
    // Both ways of adding a sheet; a null `textureFile` takes the texture the sheet names.
    bool addSheet(const std::string& plist, const std::string* textureFile);
    // The property list of a sheet the cache has not taken yet, with its full path. None when it
    // is missing (one error line) or already taken (`known`).
    std::optional<ValueMap> newSheet(const std::string& plist, std::string& plistPath,
                                     bool& known) const;
    bool addFrames(const std::string& plistPath, const ValueMap& sheet, Texture2D* texture);
    // A frame of a sheet not decoded yet: from the picture file of that name, else the sheet's.
    SpriteFrame* frameToCome(const std::string& name);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // full path of the property list it came from; "" when added by hand
    };
    std::map<std::string, Entry> frames;
    std::set<std::string> loadedSheets;
    struct SheetToCome {
        ValueMap sheet;
        std::string texture;
    };
    std::map<std::string, SheetToCome> sheetsToCome;  // by property list path
    std::map<std::string, std::string> framesToCome;  // frame name -> property list path
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/BoundedFile.h"
#include "engine/files/Value.h"

namespace engine {

// Finds and reads the app's asset files. Relative names are looked up first through the
// file-name lookup table, then in each search path in order, all under the resource root;
// absolute paths are used as they are. Main thread only.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return resourceRoot; }

    // Paths relative to the resource root (or absolute); "" is the root itself. Tried in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths; }

    // Loads the "filenames" dictionary of a property list: a requested name maps to another.
    bool loadFilenameLookupDictionaryFromFile(const std::string& filename);
    void setFilenameLookupDictionary(const ValueMap& table);
    // The requested name after the lookup table (itself when the table has no entry).
    std::string lookupFilename(const std::string& filename) const;

    // The full path of the first existing match, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole-file reads; empty when the file is missing, unreadable, not a regular file or larger
    // than `limit` (one error line naming it and the reason).
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename,
                                              std::size_t limit = filelimit::kText) const;
    std::string getStringFromFile(const std::string& filename,
                                  std::size_t limit = filelimit::kText) const;

    // Property lists (XML); an empty map or vector when the file is missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size) const;

    // Writers for the tools and the game's own files; `path` is used as it is (not searched).
    // The file is replaced whole: it is written beside the target and renamed over it, so a
    // crash never leaves half a file. False with one error line on failure.
    bool writeStringToFile(const std::string& contents, const std::string& path) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;

    // The folder for the player's saved state, ending in '/'. Until it is set: the user's data
    // folder ($XDG_DATA_HOME or ~/.local/share) with "jellyrun/" appended.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

private:
    // The root value of a property list file when it has the wanted type, else null.
    Value readPropertyList(const std::string& filename, Value::Type rootType) const;

    std::string resourceRoot;
    std::vector<std::string> searchPaths{""};
    ValueMap filenameLookup;
    std::string writablePath;
};

}  // namespace engine

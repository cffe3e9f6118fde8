/*
 * Finds files by name and reads them as bytes, text or property lists. Reads resolve their name
 * through fullPathForFilename, which applies the lookup table and then tries the search paths in
 * order; results are not cached, so a changed setting affects the next read. Failed reads are
 * logged and give empty data instead of an exception of their own. Writes take their path as
 * given, without lookup or search.
 */
#include "engine/files/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

namespace engine {

namespace {

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty, so it keeps meaning the current folder and does not turn into
    // "/".
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// "", "." and "./" name the root itself; "./share" is "share".
std::string folderUnder(const std::string& root, const std::string& searchPath) {
    // An absolute search path stands by itself, outside the resource root.
    if (isAbsolute(searchPath)) {
        return withTrailingSlash(searchPath);
    }
    std::string relative = searchPath;
    while (relative.rfind("./", 0) == 0) {
        relative.erase(0, 2);
    }
    if (relative == ".") {
        relative.clear();
    }
    return root + withTrailingSlash(relative);
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // With an error code the check answers false for a path that is missing or cannot be examined,
    // where the other overload would throw.
    return std::filesystem::is_regular_file(path, error);
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value is passed over, so the result does not depend on the
    // current folder unless both variables fail.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return withTrailingSlash(dataHome) + "jellyrun/";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return withTrailingSlash(home) + ".local/share/jellyrun/";
    }
    return "./";
}

Value parseRoot(const char* data, std::size_t size, const std::string& name, Value::Type rootType) {
    Value root = PropertyList::parse(data, size, name);
    // A null result passes through without this message; only a root of the wrong kind is reported
    // here.
    if (!root.isNull() && root.getType() != rootType) {
        logError("property list '%s': the root value is not %s", name.c_str(),
                 rootType == Value::Type::Map ? "a dictionary" : "an array");
        return Value();
    }
    return root;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    resourceRoot = withTrailingSlash(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Earlier paths win in fullPathForFilename, so adding at the front overrides files of the same
    // name elsewhere.
    searchPaths.insert(front ? searchPaths.begin() : searchPaths.end(), path);
}

bool FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    ValueMap root = getValueMapFromFile(filename);
    auto metadata = root.find("metadata");
    // A table without metadata is accepted; one that has it must state version 1.
    if (metadata != root.end() && metadata->second["version"].asInt(-1) != 1) {
        logError("file lookup table '%s': unknown metadata version '%s'", filename.c_str(),
                 metadata->second["version"].asString("none").c_str());
        return false;
    }
    auto table = root.find("filenames");
    if (table == root.end() || table->second.getType() != Value::Type::Map) {
        logError("file lookup table '%s': no \"filenames\" dictionary", filename.c_str());
        return false;
    }
    // The new table replaces the old one as a whole, and only after both checks, so a failed load
    // leaves the old one in use.
    setFilenameLookupDictionary(table->second.asValueMap());
    return true;
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& table) {
    filenameLookup = table;
}

std::string FileUtils::lookupFilename(const std::string& filename) const {
    auto found = filenameLookup.find(filename);
    // An entry that is not a string counts as no entry. The table is consulted once, so a name it
    // answers is not looked up again.
    if (found == filenameLookup.end() || found->second.getType() != Value::Type::String) {
        return filename;
    }
    return found->second.asString();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    std::string name = lookupFilename(filename);
    // Tested after the lookup, so the table may also point to an absolute path, which skips the
    // search paths.
    if (isAbsolute(name)) {
        return isRegularFile(name) ? name : "";
    }
    // The first folder holding the file wins: root "/app/", search path "./hd" and name "a.png"
    // try "/app/hd/a.png". With an empty list no relative name is found.
    for (const std::string& searchPath : searchPaths) {
        std::string candidate = folderUnder(resourceRoot, searchPath) + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename,
                                                     std::size_t limit) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        logError("FileUtils: '%s' not found under '%s'", filename.c_str(), resourceRoot.c_str());
        return {};
    }
    std::vector<std::uint8_t> data;
    std::string why;
    // On failure readBoundedFile leaves the data empty, so to the caller an unreadable file looks
    // like an empty one; only the log tells them apart.
    if (!readBoundedFile(path, limit, data, why)) {
        logError("FileUtils: cannot read '%s': %s", path.c_str(), why.c_str());
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, std::size_t limit) const {
    std::vector<std::uint8_t> data = getDataFromFile(filename, limit);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value root = readPropertyList(filename, Value::Type::Map);
    return root.asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value root = readPropertyList(filename, Value::Type::Vector);
    return root.asValueVector();
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) const {
    Value root = parseRoot(data, size, "(memory)", Value::Type::Map);
    return root.asValueMap();
}

Value FileUtils::readPropertyList(const std::string& filename, Value::Type rootType) const {
    // Checking first gives a missing file a single message and keeps empty data from reaching the
    // parser on its account.
    if (fullPathForFilename(filename).empty()) {
        logError("property list '%s' not found", filename.c_str());
        return Value();
    }
    std::vector<std::uint8_t> data = getDataFromFile(filename);
    return parseRoot(reinterpret_cast<const char*>(data.data()), data.size(), filename, rootType);
}

bool FileUtils::writeStringToFile(const std::string& contents, const std::string& path) const {
    // The text goes to a neighbouring file that is then renamed over the target, so a failed write
    // leaves the previous contents in place. Being in the same folder lets the rename work without
    // copying between file systems.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        logError("FileUtils: cannot create '%s'", temporary.c_str());
        return false;
    }
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // fclose stands first so the file is closed even after a short write. Its result counts
    // because buffered bytes may fail only when they are flushed.
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logError("FileUtils: cannot write '%s'", path.c_str());
        // Removes the partial file so that a failure leaves nothing behind.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    return writeStringToFile(PropertyList::write(Value(map)), path);
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath = withTrailingSlash(path);
}

std::string FileUtils::getWritablePath() const {
    // While no path is set, the default is worked out from the environment on each call; the
    // folder is not created here.
    return writablePath.empty() ? defaultWritablePath() : writablePath;
}

}  // namespace engine

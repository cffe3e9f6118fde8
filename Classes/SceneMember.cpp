/*
 * Writes the log line for a scene-file member that could not be bound, with the source path
 * shortened first.
 */
#include "SceneMember.h"

#include "engine/base/Log.h"

namespace {

// "/src/Classes/passmode/ShopLayer.cpp" gives "Classes/passmode/ShopLayer".
std::string sourceName(const char* file) {
    std::string path(file);
    // The last match counts, so "/Classes/old/Classes/Shop.cpp" gives "Classes/Shop"; a path
    // without a match keeps its folders.
    std::size_t start = path.rfind("Classes/");
    if (start != std::string::npos) {
        path.erase(0, start);
    }
    std::size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a folder name, not to an extension, and is kept.
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) {
        path.erase(dot);
    }
    return path;
}

}  // namespace

void reportSceneMemberKind(const std::string& memberName, const char* kindName, const char* file,
                           const char* function, int line) {
    engine::logError("%s: %s: line %d: member \"%s\" is missing or not a %s; it stays null",
                     sourceName(file).c_str(), function, line, memberName.c_str(), kindName);
}

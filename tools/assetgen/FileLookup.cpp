#include "tools/assetgen/FileLookup.h"

#include <tinyxml2.h>

#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "tools/assetgen/Plist.h"
#include "tools/assetgen/Sounds.h"

namespace assetgen {

namespace {

// Reads the "filenames" dict of an overlay lookup table into `entries`; false when the file is
// there but is not such a table.
bool mergeOverlayTable(const std::string& path, std::map<std::string, std::string>& entries) {
    // An overlay without a table is normal and adds nothing.
    if (!std::filesystem::exists(path)) {
        return true;
    }
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        engine::logError("writeFileLookup: %s is not XML: %s", path.c_str(), document.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const tinyxml2::XMLElement* names = nullptr;
    // In a property list a key's value is the element right after it. If `root` is null the loop
    // is skipped and the check below reports the missing dict.
    for (const tinyxml2::XMLElement* key = root ? root->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        if (key->GetText() && std::string(key->GetText()) == "filenames") {
            names = key->NextSiblingElement();
        }
    }
    if (!names || std::string(names->Name()) != "dict") {
        engine::logError("writeFileLookup: %s has no \"filenames\" dict", path.c_str());
        return false;
    }
    for (const tinyxml2::XMLElement* key = names->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // Entries merged before a bad one stay in the map, since nothing is rolled back.
        if (!value || std::string(value->Name()) != "string" || !key->GetText()) {
            engine::logError("writeFileLookup: %s: entry %s is not a string", path.c_str(),
                             key->GetText() ? key->GetText() : "(empty key)");
            return false;
        }
        // GetText gives null for an empty element, so an empty value is stored as an empty string.
        entries[key->GetText()] = value->GetText() ? value->GetText() : "";
    }
    return true;
}

}  // namespace

bool writeFileLookup(OutputTree& out, const std::string& overlayDir,
                     const std::set<std::string>& overlayFiles) {
    std::map<std::string, std::string> entries;
    for (const SoundStandIn& standIn : soundStandIns()) {
        if (!overlayFiles.count(standIn.requested)) {
            entries[standIn.requested] = standIn.generated;
        }
    }
    const std::string scenes = "ccb/";
    const std::string json = ".json";
    for (const std::string& path : overlayFiles) {
        // The size test keeps the unsigned subtraction from wrapping on short paths.
        // "ccb/menu/Main.json" has 18 characters, less 4 and 5 leaves the 9 of "menu/Main", giving
        // the key "menu/Main.ccbi".
        if (path.compare(0, scenes.size(), scenes) == 0 && path.size() > json.size() &&
            path.compare(path.size() - json.size(), json.size(), json) == 0) {
            std::string stem =
                path.substr(scenes.size(), path.size() - scenes.size() - json.size());
            entries[stem + ".ccbi"] = path;
        }
    }
    bool ok =
        overlayDir.empty() ||
        mergeOverlayTable((std::filesystem::path(overlayDir) / kFileLookupName).string(), entries);

    Plist names = Plist::dict();
    for (const auto& entry : entries) {
        names.set(entry.first, Plist::string(entry.second));
    }
    Plist table = Plist::dict();
    table.set("filenames", std::move(names));
    table.set("metadata", Plist::dict().set("version", Plist::integer(1)));
    // The write stands before `ok` so that it still happens when the overlay table was rejected.
    return out.write(kFileLookupName, table.toXml()) && ok;
}

}  // namespace assetgen

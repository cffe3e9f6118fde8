/*
 * Finds the non-ASCII characters that the Chinese button titles use. The scene JSON files of the
 * overlay are walked first to gather title keys; the Chinese text table is then read once, each
 * key is looked up in it, and the decoded characters go into an ordered set. Gathering the keys
 * first means the table is not opened when there are no titles, and keys shared between scenes are
 * looked up once.
 */
#include "tools/assetgen/TitleCharacters.h"

#include <jansson.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace assetgen {

namespace {

constexpr const char* kChineseTexts = "share/local/Localized_zh";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A title is one key, or one key per button state.
void collectTitles(const json_t* value, std::set<std::string>& keys) {
    // Strings, numbers and other plain values match neither branch, which ends the recursion.
    if (json_is_object(value)) {
        const char* name;
        json_t* member;
        json_object_foreach(const_cast<json_t*>(value), name, member) {
            // A title is not searched any deeper than its states: {"normal": "play", "pressed":
            // "play"} adds the one key "play".
            if (std::string(name) == "title") {
                if (json_is_string(member)) {
                    keys.insert(json_string_value(member));
                } else if (json_is_object(member)) {
                    const char* state;
                    json_t* key;
                    json_object_foreach(member, state, key) {
                        if (json_is_string(key)) {
                            keys.insert(json_string_value(key));
                        }
                    }
                }
            } else {
                collectTitles(member, keys);
            }
        }
    } else if (json_is_array(value)) {
        std::size_t index;
        json_t* item;
        json_array_foreach(const_cast<json_t*>(value), index, item) {
            collectTitles(item, keys);
        }
    }
}

// The quoted string starting at `at` (a '"'), its escapes kept as they stand: they are ASCII.
bool readQuoted(const std::string& line, std::size_t& at, std::string& out) {
    // On success `at` ends just past the closing quote, so the caller can search on from there.
    if (at >= line.size() || line[at] != '"') {
        return false;
    }
    for (++at; at < line.size(); ++at) {
        // The character after a backslash is taken as it is and the backslash dropped, so \" adds
        // a quote without ending the string.
        if (line[at] == '\\' && at + 1 < line.size()) {
            out += line[++at];
        } else if (line[at] == '"') {
            ++at;
            return true;
        } else {
            out += line[at];
        }
    }
    // No closing quote on this line; `out` may hold part of the text, which the caller must not
    // use.
    return false;
}

// `"key" = "text";` lines; comments and anything else are passed over. The first value of a key
// counts, as for the game.
std::map<std::string, std::string> readTexts(const std::string& path) {
    std::map<std::string, std::string> texts;
    std::ifstream in(path);
    if (!in) {
        engine::logError("chineseTitleCharacters: cannot read %s", path.c_str());
        return texts;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = line.find('"');
        std::string key, text;
        if (at == std::string::npos || !readQuoted(line, at, key)) {
            continue;
        }
        // Whatever stands between the two strings is skipped unchecked.
        at = line.find('"', at);
        if (at != std::string::npos && readQuoted(line, at, text)) {
            // emplace leaves an existing entry alone, which makes the first value win.
            texts.emplace(key, text);
        }
    }
    return texts;
}

}  // namespace

std::vector<char32_t> chineseTitleCharacters(const OutputTree& out) {
    std::set<std::string> keys;
    for (const std::string& path : out.getOverlayPaths()) {
        if (path.compare(0, 4, "ccb/") != 0 || !endsWith(path, ".json")) {
            continue;
        }
        json_error_t error;
        json_t* document = json_load_file(out.getOverlayFile(path).c_str(), 0, &error);
        // One malformed scene costs its own titles, not those of the others.
        if (document == nullptr) {
            engine::logError("chineseTitleCharacters: %s: %s", path.c_str(), error.text);
            continue;
        }
        collectTitles(document, keys);
        // The keys were copied into std::string, so the document can be released here.
        json_decref(document);
    }
    std::set<char32_t> characters;
    std::string textsFile = out.getOverlayFile(kChineseTexts);
    if (!keys.empty() && !textsFile.empty()) {
        std::map<std::string, std::string> texts = readTexts(textsFile);
        for (const std::string& key : keys) {
            auto found = texts.find(key);
            if (found == texts.end()) {
                continue;
            }
            for (char32_t c : engine::utf8::decode(found->second)) {
                // Printable ASCII ends at 126, the tilde.
                if (c > 126) {
                    characters.insert(c);
                }
            }
        }
    }
    // std::set iterates in ascending order without duplicates, which gives the promised code-point
    // order.
    return {characters.begin(), characters.end()};
}

}  // namespace assetgen

/*
 * Turns text keys into wording for the device's language. The first lookup reads a file of key and
 * value lines into one shared table, which answers later lookups until a purge empties it. A key
 * with no text is returned as it is.
 */
#include "LocalizedString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DeviceLanguage.h"
#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"

namespace {

// Being empty also means not loaded, so after a failed load the next lookup tries again.
std::map<std::string, std::string> table;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void trimBlanks(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin])) {
        ++begin;
    }
    std::size_t end = text.size();
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

void stripLeading(std::string& text, char c) {
    std::size_t count = 0;
    while (count < text.size() && text[count] == c) {
        ++count;
    }
    text.erase(0, count);
}

void stripTrailing(std::string& text, char c) {
    while (!text.empty() && text.back() == c) {
        text.pop_back();
    }
}

// Turns a backslash followed by "n" into one line feed; any other backslash stays.
void replaceLineFeedEscapes(std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    text.swap(result);
}

void parseLine(const std::string& line) {
    // Either mark drops the whole line, wherever in it the mark stands, even inside a value.
    if (line.empty() || line.find("/*") != std::string::npos ||
        line.find("////") != std::string::npos) {
        return;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return;
    }
    // The character before the "=" is taken to be the usual space and dropped unseen.
    std::string key = line.substr(0, equals == 0 ? 0 : equals - 1);
    trimBlanks(key);
    stripLeading(key, '"');
    stripTrailing(key, '"');

    std::string value = line.substr(equals + 1);
    trimBlanks(value);
    stripLeading(value, '"');
    // The semicolon stands outside the closing quote, so it has to go first. From "Yes"; with its
    // quotes, this leaves Yes" and the next step gives Yes.
    stripTrailing(value, ';');
    stripTrailing(value, '"');
    replaceLineFeedEscapes(value);
    // emplace does not overwrite, so the first of several lines with the same key wins.
    table.emplace(std::move(key), std::move(value));
}

// Every lookup tries a file that gave nothing again: a file is named once, not per label.
void reportUnreadable(const std::string& path, const std::string& why) {
    static std::string reported;
    if (reported != path) {
        engine::logError(
            "LocalizedString: text file '%s' cannot be read (%s); keys show as they are",
            path.c_str(), why.c_str());
        reported = path;
    }
}

void loadTable() {
    const char* name =
        isDeviceLanguageChinese() ? "share/local/Localized_zh" : "share/local/Localized_en";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        // Looked up again on every lookup while missing; one line per run is enough.
        static bool reported = false;
        if (!reported) {
            engine::logError("LocalizedString: text file %s not found", name);
            reported = true;
        }
        return;
    }
    std::vector<std::uint8_t> data;
    std::string why = "it is empty";
    // The preset reason serves a read that succeeds with no bytes. Ruling that case out also keeps
    // end() - 1 below valid.
    if (!engine::readBoundedFile(path, engine::filelimit::kText, data, why) || data.empty()) {
        reportUnreadable(path, why);
        return;
    }
    // The final byte is the file's closing line feed.
    std::string content(data.begin(), data.end() - 1);
    std::size_t start = 0;
    // start may equal the size, which yields an empty line that parseLine ignores. The last line
    // sets start one past the size and ends the loop.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        parseLine(content.substr(start, end - start));
        start = end + 1;
    }
    if (table.empty()) {
        reportUnreadable(path, "no line holds a text");
    }
}

}  // namespace

// The result is either the caller's own key or a pointer into the table, so table text must not be
// kept across a purge.
const char* LocalizedString(const char* key, const char* /*comment*/) {
    if (key == nullptr) {
        return "";
    }
    if (table.empty()) {
        loadTable();
    }
    auto found = table.find(key);
    if (found == table.end() || found->second.empty()) {
        return key;
    }
    return found->second.c_str();
}

// The next lookup loads the file again, choosing it by the device language at that time.
void PurgeLocalizedStringCached() {
    table.clear();
}

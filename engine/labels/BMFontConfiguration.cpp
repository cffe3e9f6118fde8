/*
 * Loads bitmap fonts from the text form of .fnt files and answers lookups of glyphs, kernings and
 * page pictures. A file is found by its full path in a shared cache or else parsed line by line,
 * each line being split into a tag and its values and then stored by tag. Only when all lines are
 * read are pages and glyphs checked against each other, because the lines may come in any order. A
 * font enters the cache only after all of this succeeds, so a failed load is tried again on the
 * next request.
 */
#include "engine/labels/BMFontConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Built on first use. Its references keep the fonts alive until `purgeCache`.
std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> fonts;
    return fonts;
}

// One line as its tag and key=value pairs; values may be quoted and hold spaces.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string text(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    // Numbers the file may write as "12" or "12.0"; anything unreadable counts as `fallback`.
    long number(const std::string& key, long fallback = 0) const {
        auto found = values.find(key);
        if (found == values.end() || found->second.empty()) {
            return fallback;
        }
        char* end = nullptr;
        // Reading as a double accepts both spellings; the cast then cuts towards zero, so "-3.7"
        // gives -3. Text after the number is ignored, and the range check keeps the value within a
        // 32-bit long.
        const double value = std::strtod(found->second.c_str(), &end);
        // Written so that "nan" fails too: it compares false with everything.
        if (end == found->second.c_str() || !(value >= -1e9 && value <= 1e9)) {
            return fallback;
        }
        return static_cast<long>(value);
    }
};

// For example, `char id=65 x=10` gives the tag "char" and the values "65" for id and "10" for x. A
// key without "=" is kept with an empty value, which `number` answers with its fallback, and the
// last of several equal keys wins.
Line splitLine(const std::string& text) {
    Line line;
    std::size_t at = 0;
    auto skipSpaces = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) {
            ++at;
        }
    };
    skipSpaces();
    while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r') {
        line.tag += text[at++];
    }
    // Every pass moves forward: after the blanks are skipped, it takes at least one character of a
    // key or the "=" itself.
    while (true) {
        skipSpaces();
        if (at >= text.size()) {
            break;
        }
        std::string key;
        while (at < text.size() && text[at] != '=' && text[at] != ' ' && text[at] != '\t') {
            key += text[at++];
        }
        std::string value;
        if (at < text.size() && text[at] == '=') {
            ++at;
            if (at < text.size() && text[at] == '"') {
                // There are no escapes inside quotes. Without a closing quote the value runs to
                // the end of the line.
                const std::size_t close = text.find('"', at + 1);
                const std::size_t end = close == std::string::npos ? text.size() : close;
                value = text.substr(at + 1, end - at - 1);
                at = close == std::string::npos ? text.size() : close + 1;
            } else {
                while (at < text.size() && text[at] != ' ' && text[at] != '\t' &&
                       text[at] != '\r') {
                    value += text[at++];
                }
            }
        }
        line.values[key] = value;
    }
    return line;
}

// The first character fills the upper 32 bits, so the pair 65, 86 and the pair 86, 65 get
// different keys.
std::uint64_t kerningKey(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

// Keeps the slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/". A path
// without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The result belongs to the cache: a caller that needs it beyond `purgeCache` has to retain it.
// Null means the file was not found or its content was refused.
BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        logError("BMFontConfiguration: font file '%s' not found", fntFile.c_str());
        return nullptr;
    }
    // Using the full path as the key makes different names for the same file share one font.
    auto found = cache().find(fullPath);
    if (found != cache().end()) {
        return found->second.get();
    }
    RefPtr<BMFontConfiguration> font(new BMFontConfiguration());
    font->release();  // the RefPtr holds the only reference
    if (!font->initWithText(files.getStringFromFile(fullPath), fullPath)) {
        return nullptr;
    }
    cache()[fullPath] = font;
    return font.get();
}

void BMFontConfiguration::purgeCache() {
    cache().clear();
}

// Takes the file's content, with its path for finding the pictures and for messages. A false
// result can leave the object half filled, which is why `getOrLoad` drops it.
bool BMFontConfiguration::initWithText(const std::string& text, const std::string& fntPath) {
    path = fntPath;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!parseLine(line, lineNumber)) {
            return false;
        }
    }
    if (!haveCommon || pages.empty()) {
        logError("BMFontConfiguration: '%s' lacks its %s line", path.c_str(),
                 haveCommon ? "page" : "common");
        return false;
    }
    // Page ids may leave gaps: ids 0 and 2 alone make three entries, with the middle one null.
    // Refusing that here means the glyph loop below can use any page in range.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]) {
            logError("BMFontConfiguration: '%s' has no picture for page %zu", path.c_str(), i);
            return false;
        }
    }
    // A bad glyph costs only itself, not the font. The loop advances by hand because `erase`
    // already returns the next entry.
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        Glyph& glyph = it->second;
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= pages.size()) {
            logError("BMFontConfiguration: '%s' char %u is on missing page %d", path.c_str(),
                     static_cast<unsigned>(it->first), glyph.page);
            it = glyphs.erase(it);
            continue;
        }
        // Offsets and advances beyond any picture would throw the layout far off any screen.
        const float kFarthest = 65536.0f;
        if (std::fabs(glyph.xOffset) > kFarthest || std::fabs(glyph.yOffset) > kFarthest ||
            std::fabs(glyph.xAdvance) > kFarthest) {
            logError("BMFontConfiguration: '%s' char %u has offsets or advance beyond %g pixels",
                     path.c_str(), static_cast<unsigned>(it->first),
                     static_cast<double>(kFarthest));
            it = glyphs.erase(it);
            continue;
        }
        // A glyph reaching past its picture would sample outside it; keep the part inside.
        const Texture2D* page = pages[glyph.page].get();
        const float width = static_cast<float>(page->getPixelsWide());
        const float height = static_cast<float>(page->getPixelsHigh());
        const float x0 = std::clamp(glyph.rect.getMinX(), 0.0f, width);
        const float y0 = std::clamp(glyph.rect.getMinY(), 0.0f, height);
        // Using the clamped left edge as the lower limit keeps the width from going negative. On a
        // page 256 wide, x 250 with width 10 is cut to 6, and x 300 ends up with width 0.
        const float x1 = std::clamp(glyph.rect.getMaxX(), x0, width);
        const float y1 = std::clamp(glyph.rect.getMaxY(), y0, height);
        glyph.rect = Rect(x0, y0, x1 - x0, y1 - y0);
        ++it;
    }
    return true;
}

// False gives up the whole font and is kept for faults in the common and page lines. A faulty char
// or kerning line is skipped and parsing goes on.
bool BMFontConfiguration::parseLine(const std::string& text, int lineNumber) {
    const Line line = splitLine(text);
    if (line.tag == "info") {
        face = line.text("face");
        // The size may be written with a minus sign, which is dropped: -32 counts as 32.
        fontSize = static_cast<int>(std::labs(line.number("size")));
    } else if (line.tag == "common") {
        lineHeight = static_cast<float>(line.number("lineHeight"));
        base = static_cast<float>(line.number("base"));
        // A missing lineHeight reads as 0 and is refused here too.
        if (lineHeight <= 0) {
            logError("BMFontConfiguration: '%s' line %d: lineHeight must be above 0", path.c_str(),
                     lineNumber);
            return false;
        }
        haveCommon = true;
    } else if (line.tag == "page") {
        const long id = line.number("id", -1);
        const std::string file = line.text("file");
        if (id < 0 || id > 255 || file.empty()) {
            logError("BMFontConfiguration: '%s' line %d: page needs an id 0-255 and a file",
                     path.c_str(), lineNumber);
            return false;
        }
        // Pages may be listed in any order, so the list grows to the highest id seen, at most 256
        // entries.
        if (pages.size() <= static_cast<std::size_t>(id)) {
            pages.resize(id + 1);
        }
        // The picture's name is taken relative to the folder of the .fnt file.
        pages[id] = TextureCache::getInstance().addImage(folderOf(path) + file);
        if (!pages[id]) {
            logError("BMFontConfiguration: '%s' line %d: page picture '%s' cannot be loaded",
                     path.c_str(), lineNumber, file.c_str());
            return false;
        }
    } else if (line.tag == "char") {
        const long id = line.number("id", -1);
        // 0x10FFFF is the last Unicode code point. A missing id reads as -1 and is skipped in the
        // same way.
        if (id < 0 || id > 0x10FFFF) {
            logError("BMFontConfiguration: '%s' line %d: char without a valid id", path.c_str(),
                     lineNumber);
            return true;
        }
        Glyph glyph;
        glyph.rect =
            Rect(static_cast<float>(line.number("x")), static_cast<float>(line.number("y")),
                 static_cast<float>(std::max(0L, line.number("width"))),
                 static_cast<float>(std::max(0L, line.number("height"))));
        glyph.xOffset = static_cast<float>(line.number("xoffset"));
        glyph.yOffset = static_cast<float>(line.number("yoffset"));
        glyph.xAdvance = static_cast<float>(line.number("xadvance"));
        glyph.page = static_cast<int>(line.number("page"));
        // A repeated id replaces the earlier glyph. The page number is not checked yet, as its
        // page line may still follow.
        glyphs[static_cast<char32_t>(id)] = glyph;
    } else if (line.tag == "kerning") {
        const long first = line.number("first", -1);
        const long second = line.number("second", -1);
        // Both ids default to -1, so a pair lacking either one is ignored.
        if (first >= 0 && second >= 0) {
            kernings[kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                static_cast<float>(line.number("amount"));
        }
    }
    // "chars", "kernings" only announce counts; other tags belong to newer writers.
    return true;
}

// The pointer leads into the font's own table, so it must not be used after the font is gone; null
// means the font has no such glyph.
const BMFontConfiguration::Glyph* BMFontConfiguration::findGlyph(char32_t codePoint) const {
    auto found = glyphs.find(codePoint);
    return found == glyphs.end() ? nullptr : &found->second;
}

// The order of the two characters matters, and a pair the file does not list gets 0.
float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0.0f : found->second;
}

// Any number outside the list gives null. The texture stays owned by the font.
Texture2D* BMFontConfiguration::getPageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages.size()) {
        return nullptr;
    }
    return pages[page].get();
}

}  // namespace engine

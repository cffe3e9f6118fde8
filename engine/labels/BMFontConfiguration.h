#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A bitmap font read from an AngelCode BMFont text file ("info", "common", "page", "chars",
// "char", "kernings", "kerning" lines). All measures are in texture pixels, as the file gives
// them. Fonts are shared: `getOrLoad` keeps each file's font in a cache for the process (or
// until `purgeCache`), holding one reference; labels retain what they use. Main thread only.
class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        Rect rect;  // in the page's texture, pixels from the top left
        float xOffset = 0;
        float yOffset = 0;  // from the top of the line down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    // The cached font of a file, loaded on first use; null (one error line) when the file is
    // missing or not a usable font.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    static void purgeCache();

    // Parses the text of a font file; page pictures are looked up beside `fntPath`.
    bool initWithText(const std::string& text, const std::string& fntPath);

    const Glyph* findGlyph(char32_t codePoint) const;
    // The kerning amount between two characters (0 when the file gives none).
    float getKerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return lineHeight; }
    float getBase() const { return base; }
    int getFontSize() const { return fontSize; }
    const std::string& getFace() const { return face; }
    std::size_t getGlyphCount() const { return glyphs.size(); }
    std::size_t getPageCount() const { return pages.size(); }
    // The texture of a page, or null when the page does not exist.
    Texture2D* getPageTexture(int page) const;
    const std::string& getPath() const { return path; }

private:
    bool parseLine(const std::string& line, int lineNumber);

    std::string path;
    std::string face;
    int fontSize = 0;
    float lineHeight = 0;
    float base = 0;
    bool haveCommon = false;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::map<std::uint64_t, float> kernings;
    std::vector<RefPtr<Texture2D>> pages;
};

}  // namespace engine

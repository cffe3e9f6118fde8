#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFontConfiguration;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A line or block of text, of one of four kinds:
// - system font: a font name ("Helvetica", "Arial", ...) and a size in points, drawn with the
//   bundled TrueType fonts (see FontLookup.h);
// - TrueType: a font file and a size;
//   both optionally laid out in fixed dimensions (a width limit wraps at word breaks, a height
//   places the text by its vertical alignment; text beyond the box is cut off);
// - bitmap font: an AngelCode BMFont file, one quad per glyph, each line as wide as the sum of
//   its glyphs' advances and kerning;
// - character map: a picture cut into a fixed grid of cells, one character per cell from the
//   first character on, one cell per character of the text.
// Bitmap-font files measure in texture pixels, which shrink by the content scale factor into
// points; character-map cell sizes are given in points (the picture holds each cell at the
// content scale: a 16 × 28 cell is 32 × 56 pixels at scale 2). The content size follows every
// change of text or font at once, headless and in the window alike. Anchored at its centre. The
// colour tints the glyphs; opacity cascades as for any node. Main thread only.
class Label : public Node {
public:
    enum class Kind { SystemFont, TrueType, BitmapFont, CharMap };

    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // Null (one error line) when the font file cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left);
    // `itemWidth` × `itemHeight` are the cell size in points; `startChar` is the character of
    // the first cell, the cells running along rows from the top left. Null (one error line) when
    // the picture cannot be loaded.
    static Label* createWithCharMap(const std::string& text, const std::string& charMapFile,
                                    int itemWidth, int itemHeight, int startChar);

    Label();
    using Node::init;
    bool init(Kind kind, const std::string& text, const std::string& font, float fontSize,
              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool init(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment);
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, int startChar);

    Kind getKind() const { return kind; }
    void setString(const std::string& text);
    const std::string& getString() const { return text; }

    // System and TrueType kinds. A bitmap-font or character-map label given a font name
    // becomes a system-font label.
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions; }
    // A width limit alone: the height follows the text.
    void setWidth(float width) { setDimensions(Size(width, dimensions.height)); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment; }

    // Turns the label into a bitmap-font label of that file (any kind may switch); false (one
    // error line, the label unchanged) when the file cannot be read.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fntFile; }

    // Switches a character-map label to another picture (the game swaps digit colours this
    // way). False (one error line, the label unchanged) when the picture is missing.
    bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);
    Texture2D* getCharMapTexture() const { return charMap.get(); }

    // A label's size comes from its text (or its fixed dimensions); setting it by hand is
    // ignored.
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

    // Quads the label draws (for tests and batching checks).
    std::size_t getQuadCount() const;

private:
    // Triangles of one texture, in node space.
    struct Batch {
        RefPtr<Texture2D> texture;
        std::vector<Vertex> vertices;
    };

    void updateLayout();
    void layoutFont();
    void layoutBitmapFont();
    void layoutCharMap();
    // Adds a quad of `rect` (node space) showing `texels` (pixels from the top left) of a
    // texture, cut to `clip` when that is not empty.
    void addQuad(Texture2D* texture, Rect rect, Rect texels, const Rect& clip = Rect());
    void applyContentSize(const Size& size);

    Kind kind = Kind::SystemFont;
    std::string text;
    std::string fontName;
    float fontSize = 12;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;

    std::string fntFile;
    RefPtr<BMFontConfiguration> bitmapFont;

    RefPtr<Texture2D> charMap;
    int itemWidth = 0;
    int itemHeight = 0;
    int startChar = 0;

    RefPtr<Texture2D> rendered;  // the picture of a system/TrueType text
    std::vector<Batch> batches;
    std::vector<Vertex> scratch;
    bool layingOut = false;
};

}  // namespace engine

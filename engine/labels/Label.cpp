/*
 * Turns text into textured quads in node space and sends them to the renderer as triangles.
 * Setters store their values and call updateLayout, which drops the old batches and runs the
 * layout of the current kind; that layout sets the content size and fills the batches through
 * addQuad. draw only transforms and tints a copy of them, so moving or recolouring a label needs
 * no new layout. The bitmap font or character map must be in place before its kind is laid out, as
 * those layouts use it unchecked.
 */
#include "engine/labels/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/director/Director.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/FontLookup.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

float contentScale() {
    return Director::getInstance().getContentScaleFactor();
}

float alignmentShare(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Left:
            return 0;
        case TextHAlignment::Center:
            return 0.5f;
        case TextHAlignment::Right:
            return 1;
    }
    return 0;
}

TextAlignment toRasterAlignment(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Left:
            return TextAlignment::Left;
        case TextHAlignment::Center:
            return TextAlignment::Center;
        case TextHAlignment::Right:
            return TextAlignment::Right;
    }
    return TextAlignment::Left;
}

bool isEmpty(const Rect& rect) {
    return rect.size.width <= 0 || rect.size.height <= 0;
}

}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleased<Label>(Kind::SystemFont, text, fontName, fontSize, dimensions,
                                     hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createAutoreleased<Label>(Kind::TrueType, text, fontFile, fontSize, dimensions,
                                     hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment) {
    // The argument types select the init overload: here the file comes before the text, while the
    // character-map form takes the text first.
    return createAutoreleased<Label>(fntFile, text, hAlignment);
}

Label* Label::createWithCharMap(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startChar) {
    return createAutoreleased<Label>(text, charMapFile, itemWidth, itemHeight, startChar);
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Label::init(Kind fontKind, const std::string& initialText, const std::string& font, float size,
                 const Size& box, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) {
        return false;
    }
    // Any kind but TrueType becomes SystemFont, since this overload supplies neither a bitmap font
    // nor a character map to lay out.
    kind = fontKind == Kind::TrueType ? Kind::TrueType : Kind::SystemFont;
    text = initialText;
    fontName = font;
    fontSize = size;
    dimensions = box;
    hAlignment = h;
    vAlignment = v;
    // The result of the layout is not reported: a font that cannot be found still gives a valid
    // label, with nothing to draw.
    updateLayout();
    return true;
}

bool Label::init(const std::string& file, const std::string& initialText, TextHAlignment h) {
    if (!Node::init()) {
        return false;
    }
    // Text and alignment are stored first because setBMFontFilePath lays the label out at once;
    // its failure becomes the failure of init.
    text = initialText;
    hAlignment = h;
    return setBMFontFilePath(file);
}

bool Label::init(const std::string& initialText, const std::string& charMapFile, int width,
                 int height, int first) {
    if (!Node::init()) {
        return false;
    }
    text = initialText;
    return setCharMap(charMapFile, width, height, first);
}

void Label::setString(const std::string& value) {
    // An unchanged text skips the layout, which for the font kinds would rasterise again and
    // create a new texture.
    if (value == text) {
        return;
    }
    text = value;
    updateLayout();
}

void Label::setSystemFontName(const std::string& name) {
    fontName = name;
    // A TrueType label keeps its kind. The others have to switch, or the layout would go on using
    // the bitmap font or the map and ignore the name.
    if (kind == Kind::BitmapFont || kind == Kind::CharMap) {
        kind = Kind::SystemFont;
    }
    updateLayout();
}

void Label::setSystemFontSize(float size) {
    fontSize = size;
    updateLayout();
}

void Label::setDimensions(const Size& box) {
    dimensions = box;
    updateLayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment = h;
    vAlignment = v;
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, vAlignment);
}

void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(hAlignment, v);
}

bool Label::setBMFontFilePath(const std::string& file) {
    // The font reader has said what is wrong with the file.
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(file);
    // Returning before any member is touched keeps the previous kind, font and quads on failure.
    if (!font) {
        return false;
    }
    kind = Kind::BitmapFont;
    fntFile = file;
    bitmapFont = font;
    updateLayout();
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int width, int height, int first) {
    // The texture cache has logged a missing or unreadable picture.
    Texture2D* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) {
        return false;
    }
    return setCharMap(texture, width, height, first);
}

bool Label::setCharMap(Texture2D* texture, int width, int height, int first) {
    if (!texture || width <= 0 || height <= 0) {
        logError("Label: a character map needs a picture and a cell size above 0 (got %d x %d)",
                 width, height);
        return false;
    }
    // Cells are points; the picture holds them at the content scale.
    const float scale = contentScale();
    // A 16 x 28 cell at scale 2 needs a picture of at least 32 x 56 pixels. The small slack
    // absorbs float rounding when a cell fills the picture exactly.
    if (width * scale > static_cast<float>(texture->getPixelsWide()) + 1e-3f ||
        height * scale > static_cast<float>(texture->getPixelsHigh()) + 1e-3f) {
        logError("Label: character map cells of %d x %d points do not fit its %d x %d picture",
                 width, height, texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    // 0x10FFFF is the last Unicode code point.
    if (first < 0 || first > 0x10FFFF) {
        logError("Label: character map starting at %d, which is no character", first);
        return false;
    }
    // Members change only after every check has passed, and all of them before updateLayout, which
    // reads the map, the cell size and the first character together.
    kind = Kind::CharMap;
    charMap = texture;
    itemWidth = width;
    itemHeight = height;
    startChar = first;
    updateLayout();
    return true;
}

void Label::setContentSize(const Size& size) {
    // Only calls made through applyContentSize get past this flag; a size set from elsewhere is
    // dropped.
    if (layingOut) {
        Node::setContentSize(size);
    }
}

void Label::applyContentSize(const Size& size) {
    layingOut = true;
    setContentSize(size);
    layingOut = false;
}

void Label::updateLayout() {
    // Cleared before the layout because a layout can end early, for instance without a font; the
    // label then shows nothing instead of its former text.
    batches.clear();
    rendered.reset();
    switch (kind) {
        case Kind::SystemFont:
        case Kind::TrueType:
            layoutFont();
            break;
        case Kind::BitmapFont:
            layoutBitmapFont();
            break;
        case Kind::CharMap:
            layoutCharMap();
            break;
    }
    markSceneChanged();
}

void Label::layoutFont() {
    const float scale = contentScale();
    RasterizedText raster;
    FontRasterizer* rasterizer = FontRasterizer::getInstance();
    const std::string fontPath = fontPathForText(fontName, text);
    bool drawn = false;
    if (!rasterizer) {
        logError("Label: no font rasteriser installed; cannot draw '%s'", text.c_str());
    } else if (!fontPath.empty()) {
        // The limit goes to the rasteriser in pixels, 0 standing for none: 100 points at scale 2
        // become 200. The font size is scaled likewise, so 12 points are drawn at 24 pixels and
        // shrunk back when the text size is worked out below.
        const int maxWidth =
            dimensions.width > 0 ? static_cast<int>(std::lround(dimensions.width * scale)) : 0;
        drawn = rasterizer->rasterize(text, fontPath, fontSize * scale, maxWidth,
                                      toRasterAlignment(hAlignment), raster);
    }
    const bool hasPicture = drawn && !raster.image.isEmpty();
    const Size textSize = hasPicture ? Size(raster.width / scale, raster.height / scale) : Size();
    // Each axis is decided on its own: a fixed dimension wins, a free one follows the text. The
    // size is applied before the early return, so a label that draws nothing still keeps its fixed
    // box.
    const Size box(dimensions.width > 0 ? dimensions.width : textSize.width,
                   dimensions.height > 0 ? dimensions.height : textSize.height);
    applyContentSize(box);
    if (!hasPicture) {
        return;
    }
    rendered = Texture2D::create(raster.image);
    if (!rendered) {
        return;
    }
    // Negative when the text is wider than its box: 120 points centred in 100 start at -10, and
    // the clip then trims 10 from each side.
    float x = (box.width - textSize.width) * alignmentShare(hAlignment);
    float y = 0;
    switch (vAlignment) {
        case TextVAlignment::Top:
            // Node space runs upwards, so top alignment puts all the spare height below the text.
            // Text 20 high in a box of 50 gets a y of 30, 15 or 0.
            y = box.height - textSize.height;
            break;
        case TextVAlignment::Center:
            y = (box.height - textSize.height) / 2;
            break;
        case TextVAlignment::Bottom:
            y = 0;
            break;
    }
    // Text that does not fit fixed dimensions (a long word, too many lines) is cut at the box.
    const bool fixed = dimensions.width > 0 || dimensions.height > 0;
    // Without fixed dimensions the box equals the text, so an empty clip is passed and nothing is
    // cut. With only a width fixed, the box is as high as the text and just the sides can be cut.
    addQuad(rendered.get(), Rect(x, y, textSize.width, textSize.height),
            Rect(0, 0, static_cast<float>(raster.width), static_cast<float>(raster.height)),
            fixed ? Rect(Vec2(), box) : Rect());
}

void Label::layoutBitmapFont() {
    const BMFontConfiguration& font = *bitmapFont;
    const float scale = contentScale();
    const std::u32string characters = utf8::decode(text);

    // First pass: each line's width in pixels, so lines can be aligned within the widest.
    std::vector<float> lineWidths(1, 0.0f);
    // 0 stands for no preceding character, so the first glyph of a line is not kerned against the
    // end of the line before.
    char32_t previous = 0;
    for (char32_t c : characters) {
        if (c == '\n') {
            lineWidths.push_back(0);
            previous = 0;
            continue;
        }
        const BMFontConfiguration::Glyph* glyph = font.findGlyph(c);
        // A character without a glyph takes no room and leaves `previous` alone, so its neighbours
        // are kerned as if adjacent. The second pass must skip in the same way, or the pen would
        // not match the measured widths.
        if (!glyph) {
            continue;
        }
        lineWidths.back() += font.getKerning(previous, c) + glyph->xAdvance;
        previous = c;
    }
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float lineHeight = font.getLineHeight();
    // The width list starts with one entry even for an empty text, hence the separate case for
    // height 0. Each newline adds a line, a trailing one too: "a\n" at a line height of 40 is 80
    // pixels high.
    const float height = characters.empty() ? 0 : lineHeight * lineWidths.size();
    applyContentSize(Size(widest / scale, height / scale));

    std::size_t line = 0;
    float penX = (widest - lineWidths[0]) * alignmentShare(hAlignment);
    previous = 0;
    for (char32_t c : characters) {
        if (c == '\n') {
            ++line;
            penX = (widest - lineWidths[line]) * alignmentShare(hAlignment);
            previous = 0;
            continue;
        }
        const BMFontConfiguration::Glyph* glyph = font.findGlyph(c);
        if (!glyph) {
            continue;
        }
        penX += font.getKerning(previous, c);
        previous = c;
        // A glyph without area, as a space may be, gets no quad, but the pen still advances below.
        if (glyph->rect.size.width > 0 && glyph->rect.size.height > 0) {
            // The file measures down from the top of the line; node space goes up.
            const float top = height - line * lineHeight - glyph->yOffset;
            // In a text 80 pixels high with a line height of 40, a glyph on the second line with
            // yOffset 5 has its top at 80 - 40 - 5 = 35. If it is 20 high its bottom is at 15, or
            // 7.5 points at scale 2.
            const Rect quad((penX + glyph->xOffset) / scale,
                            (top - glyph->rect.size.height) / scale, glyph->rect.size.width / scale,
                            glyph->rect.size.height / scale);
            addQuad(font.getPageTexture(glyph->page), quad, glyph->rect);
        }
        penX += glyph->xAdvance;
    }
}

void Label::layoutCharMap() {
    // Cell sizes are points, as the game's layouts give them; the picture holds them at the
    // content scale.
    const float scale = contentScale();
    const std::u32string characters = utf8::decode(text);
    const float cellWidth = static_cast<float>(itemWidth);
    const float cellHeight = static_cast<float>(itemHeight);
    const float texelsWide = cellWidth * scale;
    const float texelsHigh = cellHeight * scale;
    // Truncation drops a partial cell at the edge: 330 pixels at 32 a cell give 10 columns. The
    // slack keeps a quotient just under a whole number from losing a column.
    const int columns = static_cast<int>(charMap->getPixelsWide() / texelsWide + 1e-3f);
    const int rows = static_cast<int>(charMap->getPixelsHigh() / texelsHigh + 1e-3f);
    // Every character takes one cell on a single row, a newline included, and alignment plays no
    // part.
    applyContentSize(Size(cellWidth * characters.size(), characters.empty() ? 0 : cellHeight));
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A character the picture has no cell for leaves its place empty.
        const long index = static_cast<long>(characters[i]) - startChar;
        // The character is made signed before the subtraction, so one below startChar gives a
        // negative index instead of wrapping to a huge one.
        if (index < 0 || columns <= 0 || index >= static_cast<long>(columns) * rows) {
            continue;
        }
        // With startChar 48 and 10 columns, character 58 has index 10: column 0, row 1. For cells
        // 28 points high at scale 2 its texels start 56 pixels down.
        const Rect texels(index % columns * texelsWide, index / columns * texelsHigh, texelsWide,
                          texelsHigh);
        addQuad(charMap.get(), Rect(cellWidth * i, 0, cellWidth, cellHeight), texels);
    }
}

void Label::addQuad(Texture2D* texture, Rect rect, Rect texels, const Rect& clip) {
    // A glyph can name a page that does not exist, for which getPageTexture returns null; the
    // glyph is left out while the caller's pen moves on.
    if (!texture) {
        return;
    }
    if (!isEmpty(clip)) {
        const float x0 = std::max(rect.getMinX(), clip.getMinX());
        const float x1 = std::min(rect.getMaxX(), clip.getMaxX());
        const float y0 = std::max(rect.getMinY(), clip.getMinY());
        const float y1 = std::min(rect.getMaxY(), clip.getMaxY());
        // This also catches a quad of zero width or height, so the divisions below never have a
        // zero divisor.
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        // Texels run down from the top while node space runs up.
        const float perX = texels.size.width / rect.size.width;
        const float perY = texels.size.height / rect.size.height;
        // A quad from x -10 to 110 showing 240 texels has 2 texels per point; cut to a box of 0 to
        // 100, it starts 20 texels in and keeps 200. Vertically the offset is measured from the
        // top edge, so cutting the top skips the first rows of the picture. `rect` is replaced
        // only afterwards, because these sums need its uncut edges.
        texels = Rect(texels.getMinX() + (x0 - rect.getMinX()) * perX,
                      texels.getMinY() + (rect.getMaxY() - y1) * perY, (x1 - x0) * perX,
                      (y1 - y0) * perY);
        rect = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Only the last batch is compared, which keeps the quads in text order: glyphs from pages A,
    // B, A make three batches.
    if (batches.empty() || batches.back().texture.get() != texture) {
        batches.push_back(Batch{texture, {}});
    }
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const float u0 = texels.getMinX() / w;
    const float u1 = texels.getMaxX() / w;
    const float v0 = texels.getMinY() / h;
    const float v1 = texels.getMaxY() / h;
    // A placeholder: draw overwrites the colour of every vertex with the current tint and opacity.
    const Color4B white{255, 255, 255, 255};
    const Vertex bottomLeft{{rect.getMinX(), rect.getMinY()}, {u0, v1}, white};
    const Vertex bottomRight{{rect.getMaxX(), rect.getMinY()}, {u1, v1}, white};
    const Vertex topLeft{{rect.getMinX(), rect.getMaxY()}, {u0, v0}, white};
    const Vertex topRight{{rect.getMaxX(), rect.getMaxY()}, {u1, v0}, white};
    // Two triangles sharing the diagonal from top left to bottom right. getQuadCount relies on
    // there being exactly six vertices per quad.
    batches.back().vertices.insert(batches.back().vertices.end(), {bottomLeft, bottomRight, topLeft,
                                                                   topLeft, bottomRight, topRight});
}

std::size_t Label::getQuadCount() const {
    std::size_t vertices = 0;
    for (const Batch& batch : batches) {
        vertices += batch.vertices.size();
    }
    return vertices / 6;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                 std::uint8_t displayedOpacity) {
    if (displayedOpacity == 0) {
        return;
    }
    const Color3B& tint = getColor();
    const Color4B color{tint.r, tint.g, tint.b, displayedOpacity};
    for (const Batch& batch : batches) {
        // The batches stay in node space and a copy is transformed, otherwise each draw would add
        // its transform to the last one. The buffer is refilled for every batch, so the pointer
        // given to drawTriangles holds that batch's vertices only until the next pass of the loop.
        scratch.assign(batch.vertices.begin(), batch.vertices.end());
        for (Vertex& vertex : scratch) {
            vertex.position = nodeToWorld.apply(vertex.position);
            vertex.color = color;
        }
        renderer.drawTriangles(batch.texture.get(), scratch.data(), scratch.size(),
                               BlendMode::Normal);
    }
}

}  // namespace engine

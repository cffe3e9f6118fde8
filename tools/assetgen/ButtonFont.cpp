/*
 * Draws the button letters one at a time, packs their pictures onto a single page and writes that
 * page together with a text description of where each letter sits and how far the pen moves after
 * it. The style is settled first, because the margin and outline width taken from it enter the
 * glyph offsets and advances. Glyph records and sheet frames are then gathered in the same order,
 * which is the sole link between them. Packing has to come before the description, since that
 * quotes the texture size and the placements.
 */
#include "tools/assetgen/ButtonFont.h"

#include <cmath>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/SpriteSheet.h"
#include "tools/assetgen/TitleCharacters.h"

namespace assetgen {

namespace {

constexpr const char* kFontPath = "passmode_font/font_button.fnt";
constexpr const char* kPagePath = "passmode_font/font_button.png";
constexpr const char* kPageName = "font_button.png";

struct GlyphPlace {
    char32_t code;
    int inkLeft = 0, inkTop = 0;  // where the ink starts in the line box
    int advance = 0;
    bool hasInk = false;
};

// The ink's first column and row in a mask, or false when it has none.
bool inkOrigin(const Mask& mask, int& left, int& top) {
    // Both start values lie outside the mask: the width lets the first inked column win the
    // minimum, and -1 marks that no row has been found. Rows are scanned downwards, so the first
    // hit fixes the top, while the left edge needs the full scan.
    left = mask.getWidth();
    top = -1;
    for (int y = 0; y < mask.getHeight(); ++y) {
        for (int x = 0; x < mask.getWidth(); ++x) {
            if (mask.get(x, y) > 0.003f) {
                left = std::min(left, x);
                top = top < 0 ? y : top;
            }
        }
    }
    return top >= 0;
}

}  // namespace

bool writeButtonFont(OutputTree& out, TextRenderer& text) {
    LetteringStyle style;
    style.fontPath = kBoldFontPath;
    style.pixelSize = points(18);
    style.fill = {{0, Rgba(1, 1, 1)}, {1, Rgba::hex(0xf2ecff)}};
    style.outline = Rgba(0.16f, 0.08f, 0.2f, 0.9f);
    style.outlineWidth = 3;
    style.shadowOffset = Vec{0, 2};
    style.shadowBlur = 1;
    style.shadowAlpha = 0.45f;
    style.shine = 0;
    int margin = letteringMargin(style);
    int outline = static_cast<int>(std::ceil(style.outlineWidth));

    TextRenderer::Metrics metrics, cjkMetrics;
    if (!text.getMetrics(style.fontPath, style.pixelSize, metrics) ||
        !text.getMetrics(kCjkFontPath, style.pixelSize, cjkMetrics)) {
        return false;
    }
    SpriteSheet page;
    std::vector<GlyphPlace> glyphs;
    // Chinese titles come from the CJK font, dressed the same and sat on the Latin baseline.
    auto addGlyph = [&](char32_t code, const char* fontPath, int baselineShift) {
        GlyphPlace place{code};
        place.advance = text.getAdvance(fontPath, style.pixelSize, code);
        // A negative advance means the font lacks the character. Leaving here, before the sheet or
        // the list is touched, keeps the two in step.
        if (place.advance < 0) {
            return false;
        }
        // The outline needs room of its own, or neighbouring letters would cover each other.
        place.advance += outline;
        Mask line = text.render(fontPath, style.pixelSize, engine::utf8::encode(code));
        // A blank such as the space has no ink. It gets a record with its advance but no frame on
        // the page.
        place.hasInk = !line.isEmpty() && inkOrigin(line, place.inkLeft, place.inkTop);
        if (place.hasInk) {
            place.inkTop += baselineShift;
            page.addFrame(std::to_string(code), composeLettering(trimMask(line), style));
        }
        glyphs.push_back(place);
        return true;
    };
    for (char32_t code = 32; code <= 126; ++code) {
        // A missing ASCII letter ends the whole job, while a missing Chinese one below is logged
        // and skipped.
        if (!addGlyph(code, style.fontPath.c_str(), 0)) {
            engine::logError("writeButtonFont: the font has no '%c'", static_cast<char>(code));
            return false;
        }
    }
    for (char32_t code : chineseTitleCharacters(out)) {
        // The shift lines up the two baselines: with a Latin ascent of 34 and a CJK ascent of 38,
        // the glyph moves up by 4.
        if (!addGlyph(code, kCjkFontPath, metrics.ascent - cjkMetrics.ascent)) {
            engine::logError("writeButtonFont: the CJK font has no U+%04X; titles show without it",
                             static_cast<unsigned>(code));
        }
    }
    if (!page.pack(kFontPath)) {
        return false;
    }

    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans Bold\" size=" << style.pixelSize
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
           " spacing=2,2 outline="
        << outline << "\n";
    fnt << "common lineHeight=" << metrics.lineSkip + outline << " base=" << metrics.ascent
        << " scaleW=" << page.getTextureWidth() << " scaleH=" << page.getTextureHeight()
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << kPageName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    // Counts inked glyphs alone, so it runs behind the glyph index after the first blank;
    // advancing it for a blank would give later letters their neighbour's picture.
    std::size_t frame = 0;
    for (const GlyphPlace& g : glyphs) {
        int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0;
        if (g.hasInk) {
            const SpriteSheet::Placed& p = page.getPlacement()[frame++];
            x = p.x;
            y = p.y;
            width = p.width;
            height = p.height;
            // The picture is larger than the ink by the margin on each side, so the offset steps
            // back by it: ink at column 3 with a margin of 5 gives -2.
            xoffset = g.inkLeft - margin;
            yoffset = g.inkTop - margin;
        }
        fnt << "char id=" << g.code << " x=" << x << " y=" << y << " width=" << width
            << " height=" << height << " xoffset=" << xoffset << " yoffset=" << yoffset
            << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    // The page goes first, and if it fails the description is not written.
    return out.writePng(kPagePath, page.drawTexture()) && out.write(kFontPath, fnt.str());
}

}  // namespace assetgen

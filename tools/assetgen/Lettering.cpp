/*
 * Renders a word as a coverage mask and dresses it in layers to make a title picture. fitLettering
 * drives the work: renderWord makes the trimmed mask, letteringMargin tells how much room the
 * dressing needs, and composeLettering paints once the size fits. The fit test and the painting
 * both take their margin from letteringMargin and must keep agreeing on it. An empty mask or
 * canvas stands for failure and is passed up to the caller.
 */
#include "tools/assetgen/Lettering.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Byte offsets of the characters of a UTF-8 string, with its length at the end.
std::vector<std::size_t> characterStarts(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character, so they start nothing. "步数" gives 0, 3, 6,
    // and an empty string gives just 0, which means no characters.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

// Adds up the outline widths, the larger shadow offset, twice the blur and 2 spare pixels. The
// default style gives 3 + 0 + (3 + 3 * 2) + 2 = 14.
int letteringMargin(const LetteringStyle& style) {
    float shadowReach = std::max(std::fabs(style.shadowOffset.x), std::fabs(style.shadowOffset.y)) +
                        style.shadowBlur * 2;
    return static_cast<int>(std::ceil(style.outlineWidth + style.outerWidth + shadowReach + 2));
}

Mask trimMask(const Mask& mask) {
    // The box starts inside out, so right stays -1 when no pixel has ink and the result is an
    // empty mask.
    int left = mask.getWidth(), top = mask.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < mask.getHeight(); ++y) {
        for (int x = 0; x < mask.getWidth(); ++x) {
            if (mask.get(x, y) > 0.003f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    Mask out(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            out.at(x - left, y - top) = mask.get(x, y);
        }
    }
    return out;
}

Mask renderWord(TextRenderer& text, const std::string& word, const LetteringStyle& style) {
    if (style.bounce <= 0) {
        return trimMask(text.render(style.fontPath, style.pixelSize, word));
    }
    // Rounding up keeps dy between 0 and 2 * lift. A bounce of 2.5 gives lift 3, and the letters
    // land at 0 or 6.
    int lift = static_cast<int>(std::ceil(style.bounce));
    std::vector<std::size_t> starts = characterStarts(word);
    int totalWidth = text.getTextWidth(style.fontPath, style.pixelSize, word);
    TextRenderer::Metrics metrics;
    if (totalWidth <= 0 || !text.getMetrics(style.fontPath, style.pixelSize, metrics)) {
        return {};
    }
    // The spare columns take ink that runs past the measured width; trimMask removes what stays
    // blank.
    Mask line(totalWidth + style.pixelSize, metrics.height + 2 * lift);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        std::string letter = word.substr(starts[i], starts[i + 1] - starts[i]);
        // Spaces are skipped but still count in i, so in "A B" both letters move up.
        if (letter == " ") {
            continue;
        }
        // The prefix's width puts each letter where the whole word would have it, kerning and all.
        int left =
            i == 0 ? 0
                   : text.getTextWidth(style.fontPath, style.pixelSize, word.substr(0, starts[i]));
        Mask glyph = text.render(style.fontPath, style.pixelSize, letter);
        int dy = lift + static_cast<int>(std::lround((i % 2 == 0 ? -1 : 1) * style.bounce));
        for (int y = 0; y < glyph.getHeight(); ++y) {
            for (int x = 0; x < glyph.getWidth(); ++x) {
                int tx = left + x, ty = y + dy;
                if (tx < line.getWidth() && ty >= 0 && ty < line.getHeight()) {
                    // The maximum keeps overlapping neighbours from adding up or erasing each
                    // other.
                    line.at(tx, ty) = std::max(line.get(tx, ty), glyph.get(x, y));
                }
            }
        }
    }
    return trimMask(line);
}

Canvas composeLettering(const Mask& core, const LetteringStyle& style) {
    int margin = letteringMargin(style);
    // Padding comes first so that growing and blurring have room.
    Mask body = core.padded(margin);
    Mask outlined = body.dilated(style.outlineWidth);
    Mask ring = style.outerWidth > 0 ? outlined.dilated(style.outerWidth) : outlined;
    Canvas canvas(body.getWidth(), body.getHeight());

    if (style.shadowAlpha > 0) {
        Mask soft = ring.blurred(static_cast<int>(std::lround(style.shadowBlur)));
        soft.draw(canvas, static_cast<int>(std::lround(style.shadowOffset.x)),
                  static_cast<int>(std::lround(style.shadowOffset.y)),
                  solid(Rgba(0, 0, 0, style.shadowAlpha)));
    }
    if (style.outerWidth > 0) {
        ring.draw(canvas, 0, 0, solid(style.outer));
    }
    outlined.draw(canvas, 0, 0, solid(style.outline));

    float top = static_cast<float>(margin);
    float bottom = static_cast<float>(margin + core.getHeight());
    body.draw(canvas, 0, 0, linearGradient(Vec{0, top}, Vec{0, bottom}, style.fill));
    if (style.shine > 0) {
        // Gloss: the upper part of each letter, its edge kept off the outline.
        Mask eroded = body;
        for (int y = 0; y < body.getHeight(); ++y) {
            for (int x = 0; x < body.getWidth(); ++x) {
                float least = 1;
                for (int d = 1; d <= 2; ++d) {
                    // The weakest of eight neighbours pulls the gloss in by about two pixels. At
                    // the mask's border these reads go up to two pixels outside it.
                    least = std::min({least, body.get(x - d, y), body.get(x + d, y),
                                      body.get(x, y - d), body.get(x, y + d)});
                }
                // Falls from 1 at the top of the letters to 0 at their middle.
                float fade = 1 - smoothstep(top, mix(top, bottom, 0.5f), y + 0.5f);
                eroded.at(x, y) = least * fade;
            }
        }
        eroded.draw(canvas, 0, 0, solid(Rgba(1, 1, 1, style.shine)));
    }
    return canvas;
}

Canvas fitLettering(TextRenderer& text, const std::string& word, LetteringStyle style, int width,
                    int height) {
    // Integer division shrinks the size in each round: 32, 28, 25, 22 and so on. Outline and
    // shadow keep their widths, so the margin stays the same throughout.
    for (; style.pixelSize >= 6; style.pixelSize = style.pixelSize * 9 / 10) {
        Mask core = renderWord(text, word, style);
        if (core.isEmpty()) {
            return {};
        }
        int margin = letteringMargin(style);
        if (core.getWidth() + 2 * margin <= width && core.getHeight() + 2 * margin <= height) {
            Canvas dressed = composeLettering(core, style);
            Canvas picture(width, height);
            picture.drawCanvas(dressed, (width - dressed.getWidth()) / 2,
                               (height - dressed.getHeight()) / 2);
            return picture;
        }
    }
    return {};
}

}  // namespace assetgen

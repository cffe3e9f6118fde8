#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"

namespace assetgen {

namespace {

struct Scheme {
    Rgba top;
    Rgba bottom;
    Rgba outline;
};

constexpr Scheme kSunny{Rgba::hex(0xfff68a), Rgba::hex(0xff9d1c), Rgba::hex(0x7a2a0c)};
constexpr Scheme kOcean{Rgba::hex(0xb8fbff), Rgba::hex(0x2b9cf5), Rgba::hex(0x122f7a)};
constexpr Scheme kBerry{Rgba::hex(0xffd0f0), Rgba::hex(0xe0368f), Rgba::hex(0x4e0d4a)};
constexpr Scheme kMint{Rgba::hex(0xeaffb0), Rgba::hex(0x4ccf3c), Rgba::hex(0x154a16)};
constexpr Scheme kDusk{Rgba::hex(0xe7e2ff), Rgba::hex(0x8f84c9), Rgba::hex(0x2a2350)};

// Big, bouncy words that fly in over the board: a light outer ring makes them read on any colour.
Canvas praise(TextRenderer& text, const char* word, const Scheme& scheme, int widthPoints,
              int heightPoints) {
    LetteringStyle style;
    style.fontPath = kBoldFontPath;
    style.pixelSize = points(46);
    style.fill = {
        {0, scheme.top}, {0.55f, mix(scheme.top, scheme.bottom, 0.6f)}, {1, scheme.bottom}};
    style.outline = scheme.outline;
    style.outlineWidth = 6;
    style.outer = Rgba(1, 1, 1);
    style.outerWidth = 4;
    style.shadowOffset = Vec{0, 6};
    style.shadowBlur = 4;
    style.shadowAlpha = 0.4f;
    style.shine = 0.35f;
    style.bounce = 4;
    return fitLettering(text, word, style, points(widthPoints), points(heightPoints));
}

// Captions laid on buttons: white letters with a dark edge, no bounce.
Canvas caption(TextRenderer& text, const char* word) {
    LetteringStyle style;
    style.fontPath = kBoldFontPath;
    style.pixelSize = points(22);
    style.fill = {{0, Rgba(1, 1, 1)}, {1, Rgba::hex(0xfff0c8)}};
    style.outline = Rgba::hex(0x5b2a12);
    style.outlineWidth = 4;
    style.shadowOffset = Vec{0, 3};
    style.shadowBlur = 2;
    style.shine = 0;
    return fitLettering(text, word, style, points(100), points(28));
}

}  // namespace

const std::vector<Picture>& textPictures() {
    static const std::vector<Picture> kPictures = {
        {"text/beautiful.png",
         [](TextRenderer& t) { return praise(t, "Beautiful!", kSunny, 240, 72); }, true},
        {"text/god.png", [](TextRenderer& t) { return praise(t, "Godlike!", kOcean, 240, 72); },
         true},
        {"text/jingdai.png",
         [](TextRenderer& t) { return praise(t, "Amazing!!", kBerry, 260, 80); }, true},
        {"text/btn_save.png", [](TextRenderer& t) { return caption(t, "Save & Exit"); }, true},
        {"text/text_option_quit.png", [](TextRenderer& t) { return caption(t, "Quit"); }, true},
        {"text/finish-stage.png",
         [](TextRenderer& t) { return praise(t, "Target Reached!", kMint, 280, 60); }, true},
        {"text/stage_clear.png",
         [](TextRenderer& t) { return praise(t, "Stage Clear!", kSunny, 280, 60); }, true},
        {"text/new_record.png",
         [](TextRenderer& t) { return praise(t, "New Record!", kBerry, 280, 60); }, true},
        {"text/gameover.png",
         [](TextRenderer& t) { return praise(t, "Game Over", kDusk, 280, 60); }, true},
        {"text/guoguan.png",
         [](TextRenderer& t) { return praise(t, "Level Clear!", kSunny, 280, 60); }, true},
        {"text/text_no_match.png",
         [](TextRenderer& t) { return praise(t, "No more matches!", kOcean, 280, 50); }, true},
        {"text/text_no_moves.png",
         [](TextRenderer& t) { return praise(t, "Out of moves!", kBerry, 280, 50); }, true},
        {"text/text_sure_quit.png",
         [](TextRenderer& t) { return praise(t, "Quit this level?", kOcean, 280, 50); }, true},
    };
    return kPictures;
}

}  // namespace assetgen

/*
 * Lists the pictures that consist of words, each with its path, an English and a Chinese text, and
 * the function that draws it. Every maker ends in `fitLettering`: the flying words through
 * `praise`, the captions, headlines and goods names through `calmLettering`. Building the list
 * needs no renderer; a maker is handed one, with the word and the font, when it is called.
 * `textPictures` builds the list on its first call and returns the same one from then on.
 */
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"

namespace assetgen {

namespace {

// Colours of a flying word: `top` and `bottom` are the ends of its gradient, `outline` its dark
// edge.
struct Scheme {
    Rgba top;
    Rgba bottom;
    Rgba outline;
};

constexpr Scheme kSunny{Rgba::hex(0xfff68a), Rgba::hex(0xff9d1c), Rgba::hex(0x7a2a0c)};
constexpr Scheme kOcean{Rgba::hex(0xb8fbff), Rgba::hex(0x2b9cf5), Rgba::hex(0x122f7a)};
constexpr Scheme kBerry{Rgba::hex(0xffd0f0), Rgba::hex(0xe0368f), Rgba::hex(0x4e0d4a)};
constexpr Scheme kMint{Rgba::hex(0xeaffb0), Rgba::hex(0x4ccf3c), Rgba::hex(0x154a16)};
// Greyer than the other schemes, and used only for the game-over words.
constexpr Scheme kDusk{Rgba::hex(0xe7e2ff), Rgba::hex(0x8f84c9), Rgba::hex(0x2a2350)};

// Big, bouncy words that fly in over the board: a light outer ring makes them read on any colour.
Canvas praise(TextRenderer& text, const std::string& word, const std::string& font,
              const Scheme& scheme, int widthPoints, int heightPoints) {
    LetteringStyle style;
    style.fontPath = font;
    // Letter size and box go through `points`, while the outline, shadow and bounce below are
    // passed as they stand. Whoever changes the scale has to look at those numbers too.
    style.pixelSize = points(46);
    // The middle stop bends the gradient a little: an even blend would have weight 0.55 at
    // position 0.55, and here it is 0.6.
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

// Letters that stay put on a button or a panel: a gradient fill with a dark edge and a small
// shadow, no bounce, centred in a box of the given size in points.
struct CalmStyle {
    // Spelled out stop by stop and handed on unchanged, whereas `praise` derives its stops from a
    // `Scheme`.
    std::vector<GradientStop> fill;
    Rgba outline;
    float shine;
};

// Shared by the button captions and the shop's goods names, so a change here shows in both. Like
// the headline style below, it holds a vector and is built at program start, not at compile time
// as the schemes are; no picture may be drawn from another file's static initialiser.
const CalmStyle kWhiteOnButton{
    {{0, Rgba(1, 1, 1)}, {1, Rgba::hex(0xfff0c8)}}, Rgba::hex(0x5b2a12), 0};
const CalmStyle kSunnyHeadline{
    {{0, Rgba::hex(0xfff06a)}, {1, Rgba::hex(0xff9a1f)}}, Rgba::hex(0x7a3b12), 0.3f};

Canvas calmLettering(TextRenderer& text, const std::string& word, const std::string& font,
                     const CalmStyle& calm, int pixelPoints, int widthPoints, int heightPoints) {
    // The outer ring, the shadow's alpha and the bounce are not set here and keep the defaults of
    // `LetteringStyle`.
    LetteringStyle style;
    style.fontPath = font;
    style.pixelSize = points(pixelPoints);
    style.fill = calm.fill;
    style.outline = calm.outline;
    style.outlineWidth = 4;
    style.shadowOffset = Vec{0, 3};
    style.shadowBlur = 2;
    style.shine = calm.shine;
    return fitLettering(text, word, style, points(widthPoints), points(heightPoints));
}

// Captions laid on buttons.
Canvas caption(TextRenderer& text, const std::string& word, const std::string& font) {
    // The numbers are letter size, box width and box height, all in points: 22-point letters in a
    // box of 100 by 28.
    return calmLettering(text, word, font, kWhiteOnButton, 22, 100, 28);
}

// Dialog headlines on the dialogs' cream panels.
Canvas headline(TextRenderer& text, const std::string& word, const std::string& font) {
    return calmLettering(text, word, font, kSunnyHeadline, 26, 200, 36);
}

// The names of the shop's goods: one size for all, so the rows match.
Canvas goodsName(TextRenderer& text, const std::string& word, const std::string& font) {
    return calmLettering(text, word, font, kWhiteOnButton, 15, 100, 26);
}

// Words that fly in over a board, in a scheme and a box of the given size in points.
WordedMaker praiseOf(const Scheme& scheme, int widthPoints, int heightPoints) {
    // Everything is captured by value, because the maker is kept in the list and called after this
    // function has returned; a reference to `scheme` would tie it to the caller's object.
    return [scheme, widthPoints, heightPoints](TextRenderer& text, const std::string& word,
                                               const std::string& font) {
        return praise(text, word, font, scheme, widthPoints, heightPoints);
    };
}

std::vector<Picture> makeTextPictures() {
    std::vector<Picture> list;
    // Named only so that the last argument of each entry below can be read; every picture here
    // gets the same value.
    const bool inUiSheet = true;
    // The English text comes first and the Chinese second in every entry, and a new entry has to
    // keep that order.
    addWorded(list, "text/beautiful.png", {"Beautiful!", "漂亮！"}, praiseOf(kSunny, 240, 72),
              inUiSheet);
    addWorded(list, "text/god.png", {"Godlike!", "超神！"}, praiseOf(kOcean, 240, 72), inUiSheet);
    addWorded(list, "text/jingdai.png", {"Amazing!!", "惊呆了！"}, praiseOf(kBerry, 260, 80),
              inUiSheet);
    // `caption`, `headline` and `goodsName` have the maker's signature already and are passed
    // directly; only `praise`, with its extra scheme and box, needs `praiseOf` to wrap it.
    addWorded(list, "text/btn_save.png", {"Save & Exit", "保存退出"}, caption, inUiSheet);
    addWorded(list, "text/text_option_quit.png", {"Quit", "退出"}, caption, inUiSheet);
    addWorded(list, "text/finish-stage.png", {"Target Reached!", "目标达成！"},
              praiseOf(kMint, 280, 60), inUiSheet);
    addWorded(list, "text/stage_clear.png", {"Stage Clear!", "过关！"}, praiseOf(kSunny, 280, 60),
              inUiSheet);
    addWorded(list, "text/new_record.png", {"New Record!", "新纪录！"}, praiseOf(kBerry, 280, 60),
              inUiSheet);
    addWorded(list, "text/gameover.png", {"Game Over", "游戏结束"}, praiseOf(kDusk, 280, 60),
              inUiSheet);
    addWorded(list, "text/guoguan.png", {"Level Clear!", "闯关成功！"}, praiseOf(kSunny, 280, 60),
              inUiSheet);
    // The longer messages get a box of 280 by 50 points, lower than the 280 by 60 of the stage
    // results above.
    addWorded(list, "text/text_no_match.png", {"No more matches!", "没有可消除的了！"},
              praiseOf(kOcean, 280, 50), inUiSheet);
    addWorded(list, "text/text_no_moves.png", {"Out of moves!", "步数用完了！"},
              praiseOf(kBerry, 280, 50), inUiSheet);
    addWorded(list, "text/text_sure_quit.png", {"Quit this level?", "确定退出本关？"},
              praiseOf(kOcean, 280, 50), inUiSheet);
    addWorded(list, "text/title_lives.png", {"More Lives", "补充生命"}, headline, inUiSheet);
    addWorded(list, "text/title_shop.png", {"Power-up Shop", "道具商店"}, headline, inUiSheet);
    addWorded(list, "text/shop_package.png", {"3 of each", "每样3个"}, goodsName, inUiSheet);
    addWorded(list, "text/shop_lollipop.png", {"Lollipop ×3", "棒棒糖 ×3"}, goodsName, inUiSheet);
    addWorded(list, "text/shop_thunder.png", {"Thunder ×3", "闪电 ×3"}, goodsName, inUiSheet);
    addWorded(list, "text/shop_bomb.png", {"Bomb ×3", "炸弹 ×3"}, goodsName, inUiSheet);
    addWorded(list, "text/shop_colorful.png", {"Rainbow ×3", "彩虹糖 ×3"}, goodsName, inUiSheet);
    addWorded(list, "text/checkin_title.png", {"Daily Reward", "每日签到"},
              praiseOf(kSunny, 220, 48), inUiSheet);
    addWorded(list, "text/invite_title.png", {"Invite Friends", "邀请好友"},
              praiseOf(kOcean, 220, 48), inUiSheet);
    return list;
}

}  // namespace

const std::vector<Picture>& textPictures() {
    // A local static is initialised once, even when several threads make the first call together,
    // and lives until the program ends, so callers may keep the reference.
    static const std::vector<Picture> kPictures = makeTextPictures();
    return kPictures;
}

}  // namespace assetgen

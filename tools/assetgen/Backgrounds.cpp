/*
 * Paints the two full-screen backgrounds in code, each by a function that fills a canvas from back
 * to front, so whatever is drawn later covers what came before. Positions that look random come
 * from a seeded generator passed along through the drawing steps; adding, removing or reordering a
 * draw from it therefore moves everything scattered afterwards. The table at the end pairs each
 * painter with its output path. Y grows downwards throughout.
 */
#include <cstdint>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"

namespace assetgen {

namespace {

// Backgrounds cover 320 × 720 points: a phone of 9 by 20.25 shown at the base width. The menu's
// picture is laid out for 640 points, with sky added above it for taller screens.
constexpr int kWidth = points(320);
constexpr int kHeight = points(720);
constexpr float kExtraSky = points(80);

// A small fixed generator, so scattered shapes land in the same places on every run.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state(seed) {}
    // Each call advances the state, whose unsigned overflow wraps by definition. Dropping the low
    // 8 bits leaves 24, which a float holds exactly, and dividing by 2^24 gives a fraction from 0
    // to just under 1. Seed 7 first becomes 1025555898, shifted to 4006077, or about 0.239, so a
    // range of 0 to 100 yields about 23.9.
    float next(float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state;
};

// Three puffs and a flat base melted together, all scaled by the size: at 100 the side puffs sit
// 55 to either side with radii 40 and 36, and the base lies 30 below the centre.
Shape cloud(Vec at, float size) {
    return Shape::circle(at, size * 0.5f)
        .uniteSmooth(Shape::circle(at + Vec{size * 0.55f, size * 0.12f}, size * 0.4f), size * 0.2f)
        .uniteSmooth(Shape::circle(at + Vec{-size * 0.55f, size * 0.15f}, size * 0.36f),
                     size * 0.2f)
        .uniteSmooth(Shape::roundedBox(at + Vec{0, size * 0.3f}, Vec{size * 0.95f, size * 0.2f},
                                       size * 0.2f),
                     size * 0.15f);
}

// A rolling hill: everything below a gentle wave.
Shape hill(float baseY, float amplitude, float waves, float phase) {
    return Shape(
        [=](Vec p) {
            // The result is negative below the crest, which marks the inside. The crest swings by
            // the amplitude around the base: 500 with amplitude 40 runs from 460 to 540, and the
            // bounds start 2 above its highest point.
            float crest = baseY - amplitude * std::sin(p.x / kWidth * waves * 2 * kPi + phase);
            return crest - p.y;
        },
        Bounds{0, baseY - amplitude - 2, static_cast<float>(kWidth), static_cast<float>(kHeight)});
}

void sparkles(Canvas& canvas, Scatter& scatter, int count, float top, float bottom, float alpha) {
    for (int i = 0; i < count; ++i) {
        // Braces fix the order of the two draws, x before y; as plain function arguments their
        // order would be unspecified and the picture could differ between compilers.
        Vec at{scatter.next(0, kWidth), scatter.next(top, bottom)};
        float size = scatter.next(6, 16);
        fill(canvas, Shape::star(at, size, size * 0.22f, 4), Rgba(1, 1, 1, alpha));
        fill(canvas, Shape::circle(at, size * 0.25f), Rgba(1, 1, 1, alpha));
    }
}

Canvas menuBackground(TextRenderer&) {
    Canvas canvas(kWidth, kHeight);
    Shape all = Shape::roundedBox(Vec{kWidth / 2.0f, kHeight / 2.0f},
                                  Vec{kWidth / 2.0f + 2, kHeight / 2.0f + 2}, 0);
    fill(canvas, all,
         linearGradient(Vec{0, kExtraSky}, Vec{0, static_cast<float>(kHeight)},
                        {{0, Rgba::hex(0x8fd3ff)},
                         {0.45f, Rgba::hex(0xc9b8ff)},
                         {0.8f, Rgba::hex(0xffc4de)},
                         {1, Rgba::hex(0xffd9b8)}}));
    Scatter scatter(7);
    for (int i = 0; i < 14; ++i) {
        Vec at{scatter.next(-40, kWidth + 40),
               kExtraSky + scatter.next(0, (kHeight - kExtraSky) * 0.8f)};
        float r = scatter.next(30, 110);
        fill(canvas, Shape::circle(at, r),
             radialGradient(at, r, {{0, Rgba(1, 1, 1, 0.16f)}, {1, Rgba(1, 1, 1, 0.04f)}}));
    }
    const Vec clouds[] = {{120, 220}, {520, 380}, {200, 620}, {560, 760}};
    for (int i = 0; i < 4; ++i) {
        // The cloud positions are given for the picture without its added sky, so they are moved
        // down by that much.
        Vec at = clouds[i] + Vec{0, kExtraSky};
        Shape c = cloud(at, 90 + i * 12);
        shadow(canvas, c, Vec{0, 8}, 10, Rgba(0.4f, 0.3f, 0.7f, 0.12f));
        fill(canvas, c,
             linearGradient(at - Vec{0, 60}, at + Vec{0, 60},
                            {{0, Rgba(1, 1, 1, 0.95f)}, {1, Rgba(0.93f, 0.92f, 1, 0.9f)}}));
    }
    sparkles(canvas, scatter, 26, kExtraSky + 40, kExtraSky + (kHeight - kExtraSky) * 0.75f, 0.7f);
    // The added sky has its own generator, so its sparkles take no numbers from the main one and
    // the sugar dots below keep their places.
    Scatter skyScatter(3);
    sparkles(canvas, skyScatter, 5, 20, kExtraSky + 40, 0.7f);
    struct Layer {
        float baseY, amplitude, waves, phase;
        Rgba top, bottom;
    };
    // Ordered from the farthest hill to the nearest: each base lies lower than the one before, and
    // the later hill covers the foot of the earlier.
    const Layer hills[] = {
        {kHeight - 300.0f, 40, 1.3f, 0.5f, Rgba::hex(0xb7f09a), Rgba::hex(0x5fbf6a)},
        {kHeight - 200.0f, 50, 0.9f, 2.4f, Rgba::hex(0xffb3d4), Rgba::hex(0xf06aa4)},
        {kHeight - 110.0f, 30, 1.6f, 4.0f, Rgba::hex(0xfff1a8), Rgba::hex(0xffc15e)},
    };
    for (const Layer& layer : hills) {
        Shape h = hill(layer.baseY, layer.amplitude, layer.waves, layer.phase);
        // A white shadow shifted upwards leaves a soft light rim along the crest; the hill drawn
        // next covers the rest of it.
        shadow(canvas, h, Vec{0, -6}, 10, Rgba(1, 1, 1, 0.25f));
        fill(canvas, h,
             linearGradient(Vec{0, layer.baseY - layer.amplitude}, Vec{0, layer.baseY + 200},
                            {{0, layer.top}, {1, layer.bottom}}));
        // Sugar dots on the hills.
        for (int i = 0; i < 12; ++i) {
            // The range starts at the crest's lowest point, so each centre lies inside the hill;
            // the intersection trims a dot whose edge would still poke out above the wave.
            Vec at{scatter.next(0, kWidth),
                   scatter.next(layer.baseY + layer.amplitude, layer.baseY + 160)};
            fill(canvas, Shape::circle(at, scatter.next(3, 6)).intersect(h), Rgba(1, 1, 1, 0.35f));
        }
    }
    return canvas;
}

Canvas playBackground(TextRenderer&) {
    Canvas canvas(kWidth, kHeight);
    Shape all = Shape::roundedBox(Vec{kWidth / 2.0f, kHeight / 2.0f},
                                  Vec{kWidth / 2.0f + 2, kHeight / 2.0f + 2}, 0);
    fill(canvas, all,
         linearGradient(
             Vec{0, 0}, Vec{0, static_cast<float>(kHeight)},
             {{0, Rgba::hex(0x5a3fb8)}, {0.5f, Rgba::hex(0x3b6fd0)}, {1, Rgba::hex(0x2bb3c9)}}));
    // Soft diagonal candy stripes.
    for (int i = -12; i < 12; ++i) {
        // Stripes lean right by 0.6 of the height on their way down, so they must start far left
        // of the canvas, at -1440, to fill the lower left corner too.
        float x = i * 120.0f;
        Shape stripe = Shape::polygon({{x, 0},
                                       {x + 50, 0},
                                       {x + 50 + kHeight * 0.6f, static_cast<float>(kHeight)},
                                       {x + kHeight * 0.6f, static_cast<float>(kHeight)}});
        fill(canvas, stripe.intersect(all), Rgba(1, 1, 1, 0.045f));
    }
    Scatter scatter(11);
    for (int i = 0; i < 40; ++i) {
        Vec at{scatter.next(0, kWidth), scatter.next(0, kHeight)};
        float r = scatter.next(8, 46);
        Shape bubble = Shape::circle(at, r);
        fill(canvas, bubble, Rgba(1, 1, 1, 0.05f));
        fill(canvas, bubble.outline(2), Rgba(1, 1, 1, 0.12f));
        // The highlight scales with the bubble: at radius 40 it sits 14 left of and 16 above the
        // centre.
        fill(canvas, Shape::ellipse(at + Vec{-r * 0.35f, -r * 0.4f}, r * 0.25f, r * 0.15f),
             Rgba(1, 1, 1, 0.18f));
    }
    sparkles(canvas, scatter, 20, 0, kHeight, 0.35f);
    return canvas;
}

}  // namespace

const std::vector<Picture>& backgroundPictures() {
    // Static, so the returned reference and the pictures in it stay valid for callers that hold on
    // to them.
    static const std::vector<Picture> kPictures = {
        {"images/bg_main.png", menuBackground},
        {"images/bg_classic.png", playBackground},
    };
    return kPictures;
}

}  // namespace assetgen

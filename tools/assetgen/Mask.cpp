/*
 * Thickens, softens and cuts per-pixel coverage maps, then paints them onto a canvas. Each
 * operation returns a new mask and leaves its source as it was, so they can be chained. Growing
 * and blurring keep the mask's size, so a caller who wants the result to spread past the border
 * pads first and allows for that margin when placing it. Reads through get count as zero outside
 * the mask, which lets neighbour lookups and offset masks run over the edge.
 */
#include "tools/assetgen/Mask.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// One box-blur pass along rows (step 1) or columns (step width), in place.
void boxPass(std::vector<float>& values, int count, int lines, int stride, int lineStride,
             int radius) {
    // The pass writes back into values, so it reads from a copy of the line; otherwise the sliding
    // sum would subtract pixels that are already blurred.
    std::vector<float> line(static_cast<std::size_t>(count));
    float scale = 1.0f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < count; ++i) {
            line[i] = values[static_cast<std::size_t>(l) * lineStride + i * stride];
        }
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += (i >= 0 && i < count) ? line[i] : 0;
        }
        for (int i = 0; i < count; ++i) {
            values[static_cast<std::size_t>(l) * lineStride + i * stride] = sum * scale;
            int out = i - radius;
            int in = i + radius + 1;
            sum -= (out >= 0) ? line[out] : 0;
            sum += (in < count) ? line[in] : 0;
        }
    }
}

}  // namespace

Mask::Mask(int width, int height)
    : width(width), height(height), values(static_cast<std::size_t>(width) * height, 0.0f) {}

float Mask::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return values[static_cast<std::size_t>(y) * width + x];
}

Mask Mask::padded(int margin) const {
    Mask out(width + 2 * margin, height + 2 * margin);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.at(x + margin, y + margin) = get(x, y);
        }
    }
    return out;
}

Mask Mask::dilated(float radius) const {
    // The largest coverage within the pen, each neighbour weighted by how much of the pen's
    // anti-aliased edge reaches it.
    int reach = static_cast<int>(std::ceil(radius + 1));
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // A pixel at the pen's exact radius weighs one half: with radius 2, distance 1 gives
            // 1, distance 2 gives 0.5 and distance 3 gives 0.
            float weight = clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            if (weight > 0) {
                taps.push_back({dx, dy, weight});
            }
        }
    }
    Mask out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                best = std::max(best, get(x + t.dx, y + t.dy) * t.weight);
                if (best >= 1) {
                    break;
                }
            }
            out.at(x, y) = best;
        }
    }
    return out;
}

Mask Mask::blurred(int radius) const {
    Mask out = *this;
    if (radius <= 0) {
        return out;
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.values, width, height, 1, width, radius);
        boxPass(out.values, height, width, width, 1, radius);
    }
    return out;
}

Mask Mask::minus(const Mask& other, int left, int top) const {
    Mask out = *this;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Outside other, get returns 0, so the factor is 1 and the coverage stays.
            out.at(x, y) *= 1 - other.get(x - left, y - top);
        }
    }
    return out;
}

void Mask::draw(Canvas& canvas, int left, int top, const Paint& paint) const {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float coverage = values[static_cast<std::size_t>(y) * width + x];
            if (coverage <= 0) {
                continue;
            }
            Vec p{left + x + 0.5f, top + y + 0.5f};
            canvas.blend(left + x, top + y, paint(p, -coverage), coverage);
        }
    }
}

}  // namespace assetgen

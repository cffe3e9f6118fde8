/*
 * Gathers pictures as frames, packs them into one texture and writes it as a PNG beside a property
 * list of where each frame lies. `write` runs `pack` itself, which tries one texture width after
 * another through `shelve` and keeps the cheapest layout. `placement` runs parallel to `frames` by
 * index, so a frame added after packing has no place, and is not drawn, until `pack` runs again.
 */
#include "tools/assetgen/SpriteSheet.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Log.h"
#include "tools/assetgen/Plist.h"

namespace assetgen {

namespace {

constexpr int kPadding = 2;
constexpr int kMaxTextureSide = 4096;

std::string rectText(int x, int y, int width, int height) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(width) +
           "," + std::to_string(height) + "}}";
}

std::string sizeText(int width, int height) {
    return "{" + std::to_string(width) + "," + std::to_string(height) + "}";
}

// 300 gives 512, 512 stays 512, and zero or less gives 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

}  // namespace

void SpriteSheet::addFrame(std::string name, Canvas picture) {
    frames.push_back({std::move(name), std::move(picture)});
}

// Lays out the frames for one texture width. It fails only when a single frame with padding on
// both sides is wider than `width`; the height is merely reported, and `pack` checks it against
// the limit.
bool SpriteSheet::shelve(int width, std::vector<Placed>& out, int& height) const {
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so the first frame on a shelf sets its height. The stable sort keeps equal
    // heights in the order they were added, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return frames[a].picture.getHeight() > frames[b].picture.getHeight();
    });
    out.assign(frames.size(), Placed{});
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (std::size_t index : order) {
        const Canvas& picture = frames[index].picture;
        if (picture.getWidth() + 2 * kPadding > width) {
            return false;
        }
        // With width 64, a 30x20 frame lands at x 2 and moves x to 34; a 30x10 frame would then
        // need 34 + 30 + 2 = 66, so it opens a new shelf at y 2 + 20 + 2 = 24.
        if (x + picture.getWidth() + kPadding > width) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        // Stored under the frame's own index, not its place in the sort, which keeps `out`
        // parallel to `frames`.
        out[index] = {frames[index].name, x, y, picture.getWidth(), picture.getHeight()};
        x += picture.getWidth() + kPadding;
        shelfHeight = std::max(shelfHeight, picture.getHeight());
    }
    height = y + shelfHeight + kPadding;
    return true;
}

bool SpriteSheet::pack(const std::string& name) {
    long long area = 0;
    for (const Frame& frame : frames) {
        area += static_cast<long long>(frame.picture.getWidth() + kPadding) *
                (frame.picture.getHeight() + kPadding);
    }
    long long best = -1;
    std::vector<Placed> packed;
    for (int width = 64; width <= kMaxTextureSide; width *= 2) {
        int used = 0;
        // Skips widths whose texture, even at full height, has less area than the padded frames
        // together.
        if (width * static_cast<long long>(kMaxTextureSide) < area ||
            !shelve(width, packed, used)) {
            continue;
        }
        int height = nextPowerOfTwo(used);
        if (height > kMaxTextureSide) {
            continue;
        }
        // Least area first, then the squarer of two equal areas.
        long long cost = static_cast<long long>(width) * height * 8192 + std::max(width, height);
        // The factor 8192 is above the longest side, so the side length decides only between equal
        // areas: 128x128 beats 64x256.
        if (best < 0 || cost < best) {
            best = cost;
            textureWidth = width;
            textureHeight = height;
            placement = packed;
        }
    }
    // After a failure the placement and texture size of an earlier successful call are still in
    // place.
    if (best < 0) {
        engine::logError("SpriteSheet: the frames of %s do not fit a %d pixel texture",
                         name.c_str(), kMaxTextureSide);
        return false;
    }
    return true;
}

Canvas SpriteSheet::drawTexture() const {
    Canvas texture(textureWidth, textureHeight);
    for (std::size_t i = 0; i < frames.size() && i < placement.size(); ++i) {
        texture.drawCanvas(frames[i].picture, placement[i].x, placement[i].y);
    }
    return texture;
}

bool SpriteSheet::write(OutputTree& out, const std::string& plistPath,
                        const std::string& textureName) {
    if (!pack(plistPath)) {
        return false;
    }
    Plist frameList = Plist::dict();
    for (const Placed& p : placement) {
        frameList.set(p.name,
                      Plist::dict()
                          .set("frame", Plist::string(rectText(p.x, p.y, p.width, p.height)))
                          .set("offset", Plist::string("{0,0}"))
                          .set("rotated", Plist::boolean(false))
                          .set("sourceColorRect", Plist::string(rectText(0, 0, p.width, p.height)))
                          .set("sourceSize", Plist::string(sizeText(p.width, p.height))));
    }
    // Without a slash, `find_last_of` gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string fileName = textureName.substr(textureName.find_last_of('/') + 1);
    Plist list = Plist::dict();
    list.set("frames", std::move(frameList));
    list.set("metadata", Plist::dict()
                             .set("format", Plist::integer(2))
                             .set("realTextureFileName", Plist::string(fileName))
                             .set("size", Plist::string(sizeText(textureWidth, textureHeight)))
                             .set("textureFileName", Plist::string(fileName)));
    // The list is written only once the texture has been.
    return out.writePng(textureName, drawTexture()) && out.write(plistPath, list.toXml());
}

}  // namespace assetgen

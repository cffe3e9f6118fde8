#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using raster::PixelRect;

// A float pixel coordinate as a whole pixel inside lo … hi (NaN at lo).
int bound(float value, int lo, int hi) {
    if (!(value > static_cast<float>(lo))) {
        return lo;
    }
    if (!(value < static_cast<float>(hi))) {
        return hi;
    }
    return static_cast<int>(value);
}

std::int64_t area(const PixelRect& r) {
    return r.isEmpty() ? 0 : std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
}

// Each extra rectangle is one more pass over the list, worth about this many pixels.
constexpr std::int64_t kPassCost = 4096;
constexpr std::size_t kMostRects = 8;
constexpr std::size_t kMostCandidates = 64;

// Rectangles that overlap or nearly touch become one, and at most kMostRects stay.
std::vector<PixelRect> merged(std::vector<PixelRect> rects) {
    rects.erase(
        std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.isEmpty(); }),
        rects.end());
    if (rects.size() > kMostCandidates) {
        PixelRect all;
        for (const PixelRect& r : rects) {
            all = all.unite(r);
        }
        return {all};
    }
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                PixelRect both = rects[i].unite(rects[j]);
                if (area(both) <= area(rects[i]) + area(rects[j]) + kPassCost) {
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    while (rects.size() > kMostRects) {
        std::size_t bestI = 0, bestJ = 1;
        std::int64_t bestGrowth = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                std::int64_t growth =
                    area(rects[i].unite(rects[j])) - area(rects[i]) - area(rects[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = rects[bestI].unite(rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return rects;
}

}  // namespace

void DrawList::clear() {
    commands.clear();
    vertices.clear();
}

void DrawList::addTriangles(const Texture2D* texture, BlendMode blend,
                            const raster::PixelRect& clip, const raster::Vertex* v,
                            std::size_t count) {
    Command command;
    // Held until the frame is drawn: a texture let go of during the frame must outlive it.
    command.texture = const_cast<Texture2D*>(texture);
    command.textureContent = texture ? texture->getContentId() : 0;
    command.smooth = texture ? texture->isAntiAliased() : true;
    command.blend = blend;
    command.clip = clip;
    command.first = vertices.size();
    command.count = count;
    if (count > 0) {
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (std::size_t i = 1; i < count; ++i) {
            minX = std::min(minX, v[i].x);
            maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y);
            maxY = std::max(maxY, v[i].y);
        }
        // Whole pixels around every centre the shapes can cover.
        command.bounds = {bound(std::floor(minX), clip.x0, clip.x1),
                          bound(std::floor(minY), clip.y0, clip.y1),
                          bound(std::ceil(maxX) + 1, clip.x0, clip.x1),
                          bound(std::ceil(maxY) + 1, clip.y0, clip.y1)};
    }
    vertices.insert(vertices.end(), v, v + count);
    commands.push_back(std::move(command));
}

void DrawList::addBeginMask() {
    Command command;
    command.kind = Command::Kind::BeginMask;
    commands.push_back(std::move(command));
}

void DrawList::addEndMask(bool inverted, float threshold) {
    Command command;
    command.kind = Command::Kind::EndMask;
    command.inverted = inverted;
    command.threshold = threshold;
    commands.push_back(std::move(command));
}

void DrawList::addPopStencil() {
    Command command;
    command.kind = Command::Kind::PopStencil;
    commands.push_back(std::move(command));
}

void DrawList::releaseTextures() {
    for (Command& command : commands) {
        command.texture.reset();
    }
}

bool DrawList::same(const Command& mine, const DrawList& other, const Command& theirs) const {
    if (mine.kind != theirs.kind) {
        return false;
    }
    switch (mine.kind) {
        case Command::Kind::Triangles: {
            const PixelRect& a = mine.clip;
            const PixelRect& b = theirs.clip;
            return mine.textureContent == theirs.textureContent && mine.smooth == theirs.smooth &&
                   mine.blend == theirs.blend && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 &&
                   a.y1 == b.y1 && mine.count == theirs.count &&
                   std::memcmp(getVertices(mine), other.getVertices(theirs),
                               mine.count * sizeof(raster::Vertex)) == 0;
        }
        case Command::Kind::EndMask:
            return mine.inverted == theirs.inverted && mine.threshold == theirs.threshold;
        case Command::Kind::BeginMask:
        case Command::Kind::PopStencil:
            break;
    }
    return true;
}

std::vector<raster::PixelRect> DrawList::changedSince(const DrawList& earlier,
                                                      const raster::PixelRect& frame) const {
    const std::vector<Command>& before = earlier.commands;
    const std::vector<Command>& now = commands;
    // Most frames repeat most of the last one: set aside what is the same at both ends.
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && same(now[head], earlier, before[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           same(now[now.size() - 1 - tail], earlier, before[before.size() - 1 - tail])) {
        ++tail;
    }
    // A changed stencil step can change any pixel; a changed drawing only those it covers, in
    // either frame. When the middles line up one to one, only the pairs that differ count.
    std::vector<PixelRect> rects;
    bool whole = false;
    auto add = [&](const Command& command) {
        if (command.kind == Command::Kind::Triangles) {
            rects.push_back(command.bounds.intersect(frame));
        } else {
            whole = true;
        }
    };
    std::size_t beforeCount = before.size() - head - tail;
    std::size_t nowCount = now.size() - head - tail;
    if (beforeCount == nowCount) {
        for (std::size_t i = head; i < head + nowCount && !whole; ++i) {
            if (!same(now[i], earlier, before[i])) {
                add(before[i]);
                add(now[i]);
            }
        }
    } else {
        for (std::size_t i = head; i < head + beforeCount && !whole; ++i) {
            add(before[i]);
        }
        for (std::size_t i = head; i < head + nowCount && !whole; ++i) {
            add(now[i]);
        }
    }
    if (whole) {
        return {frame};
    }
    return merged(std::move(rects));
}

}  // namespace engine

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

// Whole pixels around every pixel centre the triangles can cover, inside `clip`.
PixelRect boundsOf(const raster::Vertex* v, std::size_t count, const PixelRect& clip) {
    if (count == 0) {
        return {};
    }
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    return {bound(std::floor(minX), clip.x0, clip.x1), bound(std::floor(minY), clip.y0, clip.y1),
            bound(std::ceil(maxX) + 1, clip.x0, clip.x1),
            bound(std::ceil(maxY) + 1, clip.y0, clip.y1)};
}

// Changes are gathered on a grid of square tiles and handed out as rectangles of whole tiles;
// each rectangle is one more pass over the list, so there are never more than kMostRects.
constexpr int kTile = 32;
constexpr std::size_t kMostRects = 48;

std::vector<PixelRect> tiled(const std::vector<PixelRect>& rects, const PixelRect& frame) {
    int columns = (frame.x1 - frame.x0 + kTile - 1) / kTile;
    int rows = (frame.y1 - frame.y0 + kTile - 1) / kTile;
    if (columns <= 0 || rows <= 0) {
        return {};
    }
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(columns) * rows);
    for (const PixelRect& rect : rects) {
        PixelRect r = rect.intersect(frame);
        if (r.isEmpty()) {
            continue;
        }
        for (int row = (r.y0 - frame.y0) / kTile; row <= (r.y1 - 1 - frame.y0) / kTile; ++row) {
            for (int column = (r.x0 - frame.x0) / kTile; column <= (r.x1 - 1 - frame.x0) / kTile;
                 ++column) {
                marked[static_cast<std::size_t>(row) * columns + column] = 1;
            }
        }
    }
    // Runs of marked tiles in each row, each run joined to an equal one right above it.
    auto pixels = [&](int column, int row) {
        return PixelRect{frame.x0 + column * kTile, frame.y0 + row * kTile,
                         std::min(frame.x1, frame.x0 + (column + 1) * kTile),
                         std::min(frame.y1, frame.y0 + (row + 1) * kTile)};
    };
    std::vector<PixelRect> out;
    auto addRun = [&out](const PixelRect& run) {
        for (PixelRect& r : out) {
            if (r.x0 == run.x0 && r.x1 == run.x1 && r.y1 == run.y0) {
                r.y1 = run.y1;
                return;
            }
        }
        out.push_back(run);
    };
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* line = marked.data() + static_cast<std::size_t>(row) * columns;
        for (int column = 0; column < columns;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && line[end]) {
                ++end;
            }
            addRun(pixels(column, row).unite(pixels(end - 1, row)));
            column = end;
        }
    }
    if (out.size() <= kMostRects) {
        return out;
    }
    // Too scattered: one span per row of tiles, from its first marked tile to its last.
    out.clear();
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* line = marked.data() + static_cast<std::size_t>(row) * columns;
        int first = 0, last = columns - 1;
        while (first < columns && !line[first]) {
            ++first;
        }
        while (last >= first && !line[last]) {
            --last;
        }
        if (first <= last) {
            addRun(pixels(first, row).unite(pixels(last, row)));
        }
    }
    return out;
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
    command.bounds = boundsOf(v, count, clip);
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

bool DrawList::sameLook(const Command& a, const Command& b) {
    return a.kind == Command::Kind::Triangles && b.kind == Command::Kind::Triangles &&
           a.textureContent == b.textureContent && a.smooth == b.smooth && a.blend == b.blend &&
           a.clip.x0 == b.clip.x0 && a.clip.y0 == b.clip.y0 && a.clip.x1 == b.clip.x1 &&
           a.clip.y1 == b.clip.y1;
}

// Within one drawing call (a particle system, a label's glyphs), only the quads or triangles
// that differ can change pixels: blending order matters only where they overlap, which is inside
// their own bounds.
void DrawList::addChangedShapes(const DrawList& earlier, const Command& before, const Command& now,
                                std::vector<raster::PixelRect>& rects) const {
    std::size_t shape = before.count % 6 == 0 && now.count % 6 == 0 ? 6 : 3;
    const raster::Vertex* old = earlier.getVertices(before);
    const raster::Vertex* fresh = getVertices(now);
    if (before.count == now.count) {
        for (std::size_t i = 0; i < now.count; i += shape) {
            if (std::memcmp(old + i, fresh + i, shape * sizeof(raster::Vertex)) != 0) {
                rects.push_back(boundsOf(old + i, shape, before.clip));
                rects.push_back(boundsOf(fresh + i, shape, now.clip));
            }
        }
        return;
    }
    for (std::size_t i = 0; i < before.count; i += shape) {
        rects.push_back(boundsOf(old + i, shape, before.clip));
    }
    for (std::size_t i = 0; i < now.count; i += shape) {
        rects.push_back(boundsOf(fresh + i, shape, now.clip));
    }
}

bool DrawList::same(const Command& mine, const DrawList& other, const Command& theirs) const {
    if (mine.kind != theirs.kind) {
        return false;
    }
    switch (mine.kind) {
        case Command::Kind::Triangles:
            return sameLook(mine, theirs) && mine.count == theirs.count &&
                   std::memcmp(getVertices(mine), other.getVertices(theirs),
                               mine.count * sizeof(raster::Vertex)) == 0;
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
            rects.push_back(command.bounds);
        } else {
            whole = true;
        }
    };
    std::size_t beforeCount = before.size() - head - tail;
    std::size_t nowCount = now.size() - head - tail;
    if (beforeCount == nowCount) {
        for (std::size_t i = head; i < head + nowCount && !whole; ++i) {
            if (same(now[i], earlier, before[i])) {
                continue;
            }
            if (sameLook(now[i], before[i])) {
                addChangedShapes(earlier, before[i], now[i], rects);
            } else {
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
    return tiled(rects, frame);
}

}  // namespace engine

/*
 * Gathers triangles into batches by key while keeping the picture the same as in the order they
 * were added. `add` appends vertices to `collected` and notes which stretches belong to which
 * batch; `arrange` then copies them out batch by batch and empties the collecting state for the
 * next stretch of drawing.
 */
#include "engine/render/gpu/GlBatches.h"

#include <algorithm>

namespace engine::gpu {

bool BatchKey::operator==(const BatchKey& o) const {
    return texture == o.texture && blend == o.blend && clip.x0 == o.clip.x0 &&
           clip.y0 == o.clip.y0 && clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
}

void GlBatches::add(const Texture2D* texture, const BatchKey& key,
                    const std::vector<GpuVertex>& shapes) {
    if (shapes.empty()) {
        return;
    }
    float x0 = shapes[0].x, y0 = shapes[0].y, x1 = x0, y1 = y0;
    for (const GpuVertex& v : shapes) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    Open* target = nullptr;
    // Searches from the newest batch back. A batch with another key may be skipped only if its
    // bounds lie apart from the new shapes; the first overlap ends the search, as joining anything
    // older would draw these shapes too early.
    for (std::size_t i = open.size(), looked = 0; i-- > 0 && looked < kLookBack; ++looked) {
        Open& candidate = open[i];
        if (candidate.batch.key == key) {
            target = &candidate;
            break;
        }
        // Shapes that share no pixel centre with it may go before it; touching edges share none.
        bool apart =
            x1 <= candidate.x0 || candidate.x1 <= x0 || y1 <= candidate.y0 || candidate.y1 <= y0;
        if (!apart) {
            break;
        }
    }
    if (target == nullptr) {
        Open made;
        made.batch.texture = const_cast<Texture2D*>(texture);
        made.batch.key = key;
        made.x0 = x0;
        made.y0 = y0;
        made.x1 = x1;
        made.y1 = y1;
        open.push_back(std::move(made));
        target = &open.back();
    } else {
        // The grown box may also cover gaps between shapes, which can cost an extra batch but
        // never a wrong order.
        target->x0 = std::min(target->x0, x0);
        target->y0 = std::min(target->y0, y0);
        target->x1 = std::max(target->x1, x1);
        target->y1 = std::max(target->y1, y1);
    }
    std::size_t first = collected.size();
    collected.insert(collected.end(), shapes.begin(), shapes.end());
    // Vertices that directly follow the batch's last run extend it. Adding six vertices to A, six
    // to B and six to A again gives A the runs at 0 and 12, which `arrange` lays out as 0 to 11,
    // with B at 12 to 17.
    if (target->lastRun != kNoRun &&
        runs[target->lastRun].first + runs[target->lastRun].count == first) {
        runs[target->lastRun].count += shapes.size();
        return;
    }
    runs.push_back({first, shapes.size(), kNoRun});
    const std::size_t run = runs.size() - 1;
    (target->lastRun == kNoRun ? target->firstRun : runs[target->lastRun].next) = run;
    target->lastRun = run;
}

void GlBatches::clear() {
    open.clear();
    runs.clear();
    collected.clear();
    batches.clear();
}

// The returned batches and the vertices stay until the next `arrange`, though `clear` drops the
// batches sooner.
const std::vector<GlBatches::Batch>& GlBatches::arrange() {
    arranged.clear();
    batches.clear();
    for (Open& o : open) {
        o.batch.first = arranged.size();
        for (std::size_t r = o.firstRun; r != kNoRun; r = runs[r].next) {
            const Run& run = runs[r];
            arranged.insert(arranged.end(),
                            collected.begin() + static_cast<std::ptrdiff_t>(run.first),
                            collected.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
        }
        o.batch.count = arranged.size() - o.batch.first;
        batches.push_back(std::move(o.batch));
    }
    open.clear();
    runs.clear();
    collected.clear();
    return batches;
}

}  // namespace engine::gpu

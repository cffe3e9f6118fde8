/*
 * Turns each drawing, clip and stencil call into one entry of a single list, so the order between
 * the different kinds is kept. beginFrame empties that list but not the frame counters, which run
 * on over the renderer's life.
 */
#include "support/RecordingRenderer.h"

namespace testsupport {

void RecordingRenderer::beginFrame(const engine::FrameView&) {
    ++framesBegun;
    calls.clear();
}

void RecordingRenderer::drawTriangles(const engine::Texture2D* texture,
                                      const engine::Vertex* vertices, std::size_t count,
                                      engine::BlendMode blend) {
    Call call;
    call.kind = Kind::Triangles;
    call.texture = texture;
    // The vertices are copied, so the record stays valid after the caller reuses its buffer.
    call.vertices.assign(vertices, vertices + count);
    call.blend = blend;
    calls.push_back(std::move(call));
}

void RecordingRenderer::pushClipRect(const engine::Rect& worldRect) {
    record(Kind::PushClip);
    calls.back().clip = worldRect;
}

void RecordingRenderer::popClipRect() {
    record(Kind::PopClip);
}

void RecordingRenderer::beginStencilMask() {
    record(Kind::BeginMask);
}

void RecordingRenderer::endStencilMask(bool inverted, float alphaThreshold) {
    record(Kind::EndMask);
    calls.back().inverted = inverted;
    calls.back().alphaThreshold = alphaThreshold;
}

void RecordingRenderer::popStencil() {
    record(Kind::PopStencil);
}

std::vector<RecordingRenderer::Call> RecordingRenderer::getDrawCalls() const {
    std::vector<Call> draws;
    for (const Call& call : calls) {
        if (call.kind == Kind::Triangles) {
            draws.push_back(call);
        }
    }
    return draws;
}

// Appends an entry with default fields; callers with arguments then fill them in through
// `calls.back()`.
void RecordingRenderer::record(Kind kind) {
    Call call;
    call.kind = kind;
    calls.push_back(std::move(call));
}

}  // namespace testsupport

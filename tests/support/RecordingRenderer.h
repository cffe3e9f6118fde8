#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace testsupport {

// A renderer that draws nothing and remembers every call in order, so a test can check what a
// node drew, with which colours and where, and in which order nodes were visited.
class RecordingRenderer : public engine::Renderer {
public:
    enum class Kind { Triangles, PushClip, PopClip, BeginMask, EndMask, PopStencil };

    struct Call {
        Kind kind = Kind::Triangles;
        const engine::Texture2D* texture = nullptr;
        std::vector<engine::Vertex> vertices;
        engine::BlendMode blend = engine::BlendMode::Normal;
        engine::Rect clip;
        bool inverted = false;
        float alphaThreshold = 0;
    };

    void beginFrame(const engine::FrameView& view) override;
    void endFrame() override { ++framesEnded; }
    void drawTriangles(const engine::Texture2D* texture, const engine::Vertex* vertices,
                       std::size_t count, engine::BlendMode blend) override;
    void pushClipRect(const engine::Rect& worldRect) override;
    void popClipRect() override;
    void beginStencilMask() override;
    void endStencilMask(bool inverted, float alphaThreshold) override;
    void popStencil() override;

    // The calls since the last frame began (or since `clear`).
    const std::vector<Call>& getCalls() const { return calls; }
    // Only the triangle calls, in order.
    std::vector<Call> getDrawCalls() const;
    int getFramesBegun() const { return framesBegun; }
    int getFramesEnded() const { return framesEnded; }
    void clear() { calls.clear(); }

private:
    void record(Kind kind);

    std::vector<Call> calls;
    int framesBegun = 0;
    int framesEnded = 0;
};

}  // namespace testsupport

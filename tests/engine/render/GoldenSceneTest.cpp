#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "support/GoldenImage.h"
#include "support/HeadlessEngineTest.h"

namespace engine {
namespace {

// Limits its children to a rectangle of the scene, as scrolling views do.
class ClipRectNode : public Node {
public:
    Rect clip;

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override {
        renderer.pushClipRect(clip);
        Node::visit(renderer, parentTransform, parentOpacity);
        renderer.popClipRect();
    }
};

// A 32 × 32 jelly: a shaded disc with a soft rim and a white highlight, transparent outside, so
// rotation, scaling, filtering and blending all show in the picture.
Texture2D* jellyTexture() {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            bool highlight = std::hypot(dx + 6, dy + 6) < 4;
            auto alpha = static_cast<std::uint8_t>(r < 13 ? 255 : r < 16 ? (16 - r) * 85 : 0);
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(highlight ? 255 : 120 + x * 4),
                          static_cast<std::uint8_t>(highlight ? 255 : 40 + y * 3),
                          static_cast<std::uint8_t>(highlight ? 255 : 200 - x * 3), alpha});
        }
    }
    return Texture2D::create(Image(32, 32, std::move(bytes)));
}

class GoldenPictureTest : public testsupport::HeadlessEngineTest {};

TEST_F(GoldenPictureTest, SpritesInScaledParentsWithLayersAndAClip) {
    Scene* scene = driver.runScene();
    scene->addChild(LayerColor::create({40, 60, 90, 255}, 320, 480));
    LayerColor* veil = LayerColor::create({255, 200, 0, 128}, 140, 100);
    veil->setPosition(20, 20);
    scene->addChild(veil);

    RefPtr<Texture2D> jelly(jellyTexture());
    // A rotated, unevenly scaled sprite inside a parent that is itself scaled and rotated.
    Node* parent = Node::create();
    parent->setPosition(160, 260);
    parent->setScale(1.5f);
    parent->setRotation(10);
    scene->addChild(parent);
    Sprite* turned = Sprite::createWithTexture(jelly.get());
    turned->setRotation(30);
    turned->setScale(0.8f, 1.2f);
    parent->addChild(turned);
    Sprite* faded = Sprite::createWithTexture(jelly.get());
    faded->setPosition(30, -10);
    faded->setFlippedX(true);
    faded->setOpacity(180);
    faded->setColor({255, 160, 160});
    parent->addChild(faded);
    Sprite* glow = Sprite::createWithTexture(jelly.get());
    glow->setPosition(-30, 10);
    glow->setBlendMode(BlendMode::Additive);
    parent->addChild(glow);

    // Big sprites and a colour strip cut by a clip rectangle.
    auto* clip = createAutoreleased<ClipRectNode>();
    clip->clip = {40, 330, 240, 100};
    scene->addChild(clip);
    LayerColor* strip = LayerColor::create({0, 0, 0, 90}, 320, 80);
    strip->setPosition(0, 340);
    clip->addChild(strip);
    for (int i = 0; i < 4; ++i) {
        Sprite* big = Sprite::createWithTexture(jelly.get());
        big->setPosition(40.0f + 80.0f * static_cast<float>(i), 380);
        big->setScale(3);
        clip->addChild(big);
    }
    // Pixel-exact at 1 texel per pixel.
    Sprite* exact = Sprite::createWithTexture(jelly.get());
    exact->setPosition(280, 60);
    scene->addChild(exact);

    driver.stepFrames(1);
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::drawRunningScene(), "sprites_layers_clip"));
}

}  // namespace
}  // namespace engine

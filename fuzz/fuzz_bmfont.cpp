// Bitmap fonts: bytes as the text of a .fnt file whose pages may name "pic.png"; a label of the
// font is laid out and drawn.
#include "FuzzSupport.h"
#include "engine/labels/BMFontConfiguration.h"
#include "engine/labels/Label.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    engine::BMFontConfiguration::purgeCache();
    std::string name = fuzzsupport::writeInput("fuzz.fnt", data, size);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    if (engine::Label* label = engine::Label::createWithBMFont(name, "Jelly 0123\nRun!")) {
        scene->addChild(label);
        label->setString("AV");
        fuzzsupport::drawFrame();
    }
    engine::Director::getInstance().end();
    fuzzsupport::drainPool();
    return 0;
}

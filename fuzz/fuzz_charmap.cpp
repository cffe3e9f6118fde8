// Character maps: the first bytes pick the cell size and first character, the rest is the
// text; the label is laid out on "pic.png" and drawn.
#include "FuzzSupport.h"
#include "engine/labels/Label.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    if (size < 3) {
        return 0;
    }
    int itemWidth = static_cast<std::int8_t>(data[0]);
    int itemHeight = static_cast<std::int8_t>(data[1]);
    int startChar = data[2];
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    if (engine::Label* label =
            engine::Label::createWithCharMap(text, "pic.png", itemWidth, itemHeight, startChar)) {
        scene->addChild(label);
        fuzzsupport::drawFrame();
        label->setCharMap("pic.png", itemHeight, itemWidth, startChar + 1);
        label->setString(text.substr(text.size() / 2));
        fuzzsupport::drawFrame();
    }
    engine::Director::getInstance().end();
    fuzzsupport::drainPool();
    return 0;
}

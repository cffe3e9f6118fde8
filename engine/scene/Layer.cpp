#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine

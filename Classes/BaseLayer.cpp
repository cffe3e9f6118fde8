#include "BaseLayer.h"

#include "engine/director/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"

BaseLayer::BaseLayer() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

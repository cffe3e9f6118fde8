// Scene files: bytes as a scene file whose root class "Root" is a layer that takes every member
// and resolves every selector; the tree is put on stage, its timelines run and it is drawn.
#include <functional>

#include "FuzzSupport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/LayerLoader.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace {

// The custom class a scene file can name as its root. It answers the reader's questions about
// members and selectors without looking at the target, so any name found in the bytes gets a
// reply.
class Root : public engine::Layer, public engine::MemberAssigner, public engine::SelectorResolver {
public:
    static Root* create() { return engine::createAutoreleased<Root>(); }
    bool onAssignMember(engine::Ref*, const std::string& name, engine::Node*) override {
        // The length of the name decides, so both answers can reach the reader: "menu" (4) is
        // accepted, "title" (5) is refused.
        return name.size() % 2 == 0;
    }
    std::function<void(engine::Ref*)> onResolveMenuItemSelector(engine::Ref*,
                                                                const std::string&) override {
        return [](engine::Ref*) {};
    }
    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref*, const std::string&) override {
        return [](engine::Ref*, engine::ControlEvent) {};
    }
    std::function<void(engine::Node*)> onResolveCallFuncSelector(engine::Ref*,
                                                                 const std::string&) override {
        // Flips visibility, so a timeline that calls it changes what is drawn, and a second call
        // on the same node undoes the first.
        return [](engine::Node* root) { root->setVisible(!root->isVisible()); };
    }
};

class RootLoader : public engine::LayerLoader {
protected:
    engine::Node* createNode(engine::Node*, engine::SceneReader&) override {
        return Root::create();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    auto* loader = new RootLoader();
    library->registerNodeLoader("Root", loader);
    // Gives up the reference that `new` made; the loader must not be used through this pointer
    // afterwards.
    loader->release();
    engine::SceneReader* reader = engine::SceneReader::create(library);
    engine::Scene* scene = engine::Scene::create();
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(scene);
    // Bytes that give no root skip playing and drawing, but the clean-up below still runs.
    if (engine::Node* root = reader->readNodeGraphFromData(
            reinterpret_cast<const char*>(data), size, "fuzz.json", scene, engine::Size(32, 48))) {
        scene->addChild(root);
        engine::AnimationManager* manager = reader->getAnimationManager();
        for (const std::string& name : manager->getSequenceNames()) {
            manager->runAnimationsForSequenceNamed(name);
            // Two frames for each timeline, then the next one starts whether or not this one has
            // finished.
            director.stepFrames(2);
        }
        fuzzsupport::drawFrame();
    }
    // The director ends before the pool is drained, so whatever ending leaves in the pool is freed
    // before the next input.
    director.end();
    fuzzsupport::drainPool();
    return 0;
}

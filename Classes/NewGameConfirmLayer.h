#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

// Asks whether to start a new classic run. Confirming (tag 0) discards the saved run and
// starts the classic scene afresh at stage 0; every button then closes the dialog. Made from
// "NewGameConfirmLayer.ccbi"; modal. Main thread only.
class NewGameConfirmLayer : public BaseLayer {
public:
    static constexpr int kTagConfirm = 0;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static NewGameConfirmLayer* getLayer();
    // The bare object, before its file is read (the loader's way of making one).
    static NewGameConfirmLayer* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

private:
    engine::RefPtr<engine::ControlButton> btnConfirm;
    engine::RefPtr<engine::ControlButton> btnCancel;
    engine::RefPtr<engine::Label> lbContent;
};

class NewGameConfirmLayerLoader : public GameLayerLoader<NewGameConfirmLayer> {};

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

// The no-coins dialog, opened wherever the player cannot pay. It hands over at once: when it
// enters the stage it puts the get-coins dialog on its own parent at z-order 150 and removes
// itself. Its buttons, if ever reached, do the same (confirm) or just close (cancel). Made from
// "NoCoinsLayout.ccbi"; modal. Main thread only.
class NoCoinsLayout : public BaseLayer {
public:
    static constexpr int kGetCoinsZOrder = 150;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static NoCoinsLayout* getLayer();
    // The bare object, before its file is read (the loader's way of making one).
    static NoCoinsLayout* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onConfirmClicked(engine::Ref* sender, engine::ControlEvent event);
    void onCancelClicked(engine::Ref* sender, engine::ControlEvent event);

private:
    // Puts the get-coins dialog in this one's place.
    void openGetCoins();

    engine::RefPtr<engine::ControlButton> btnConfirm;
    engine::RefPtr<engine::ControlButton> btnCancel;
    engine::RefPtr<engine::Label> lbContent;
};

class NoCoinsLayoutLoader : public GameLayerLoader<NoCoinsLayout> {};

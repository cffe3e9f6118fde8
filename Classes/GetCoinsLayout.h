#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/widgets/Control.h"

// The get-coins dialog. In this game it hands over at once: when it enters the stage it puts
// the free-coins dialog on its own parent, above any caller's z-order, and removes itself, so
// the player never sees it. Made from "GetCoinsLayout.ccbi"; modal. Main thread only.
class GetCoinsLayout : public BaseLayer {
public:
    static constexpr int kTagClose = 0;
    static constexpr int kFreeCoinsZOrder = 200;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static GetCoinsLayout* getLayer();
    // The bare object, before its file is read (the loader's way of making one).
    static GetCoinsLayout* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);
};

class GetCoinsLayoutLoader : public GameLayerLoader<GetCoinsLayout> {};

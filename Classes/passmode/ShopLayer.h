#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace passmode {

// The power-up shop, opened over the level map or a running level: packs of three of one
// power-up, or a bundle of three of each, for coins. It shows the stocks and the balance, answers
// every purchase with a toast, and after every press lets the screens below it show the new
// stocks and balance. Made from "passmode/ShopLayer.ccbi"; modal. Main thread only.
class ShopLayer : public BaseLayer {
public:
    // Buttons among the children of "nodes": 0 closes, 1 … 5 buy the goods of the price list.
    static constexpr int kTagClose = 0;
    // Labels among the children of "nodeInfo": 1 … 4 the stocks, 9 the balance.
    static constexpr int kTagCoins = 9;
    static constexpr int kPowerUpCount = 4;
    static constexpr float kToastSeconds = 1.0f;

    // What a buy button sells: `powerUp` 1 … 4, or 0 for three of each.
    struct Goods {
        int tag;
        const char* item;  // the name in the analytics reports
        int price;
        int powerUp;
    };
    static const Goods kPriceList[5];

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static ShopLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static ShopLayer* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Shows the stocks and the balance here and on the screens below.
    void updatePowerupShow();

    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);

private:
    void buy(const Goods& goods);
    void showNumber(int tag, int value);

    engine::RefPtr<engine::Node> nodes;
    engine::RefPtr<engine::Node> nodeInfo;
};

class ShopLayerLoader : public GameLayerLoader<ShopLayer> {};

}  // namespace passmode

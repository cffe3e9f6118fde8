/*
 * Splits a coin sale into a check and a payment, so that a dialog can deliver the goods between
 * the two.
 */
#include "passmode/CoinPurchase.h"

#include "CoinDisplay.h"
#include "NoCoinsLayout.h"
#include "engine/analytics/AnalyticsStubs.h"
#include "engine/scene/Node.h"
#include "passmode/PassGameData.h"

namespace passmode {

bool CoinPurchase::canPayOrAskForCoins(engine::Node* dialog, int price, int noCoinsZOrder) {
    if (PassGameData::getInstance()->getCoinsCount() >= price) {
        return true;
    }
    engine::Node* parent = dialog->getParent();
    NoCoinsLayout* noCoins = parent != nullptr ? NoCoinsLayout::getLayer() : nullptr;
    if (noCoins != nullptr) {
        parent->addChild(noCoins, noCoinsZOrder);
    }
    return false;
}

// Does not check the balance again, so canPayOrAskForCoins() must have answered true first. The
// displays are refreshed last because they have to show the reduced balance.
void CoinPurchase::pay(const engine::Node* dialog, int price, const char* item, int quantity) {
    PassGameData::getInstance()->addCoinsCount(-price);
    engine::AnalyticsStubs::onItemPurchase(item, quantity, price);
    CoinDisplay::refreshAbove(dialog);
}

}  // namespace passmode

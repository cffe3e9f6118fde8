#pragma once

#include <string>

namespace engine {

// The second analytics interface the game reports missions, items and currency rewards to.
// No back end receives these reports in this game, so every operation does nothing; the calls
// stay in the game code so that one can be added without touching the screens. Any thread.
class AnalyticsStubs {
public:
    static void onMissionBegin(const std::string& /*mission*/) {}
    static void onMissionCompleted(const std::string& /*mission*/) {}
    static void onMissionFailed(const std::string& /*mission*/, const std::string& /*reason*/) {}
    static void onItemPurchase(const std::string& /*item*/, int /*quantity*/, double /*price*/) {}
    static void onItemUse(const std::string& /*item*/, int /*quantity*/) {}
    static void onReward(double /*amount*/, const std::string& /*reason*/) {}
};

}  // namespace engine

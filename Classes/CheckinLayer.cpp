/*
 * Runs the daily check-in dialog: members are bound from the scene file, onNodeLoaded fills in the
 * texts, and a check-in sends a request whose reply decides what happens. The day comes from the
 * time in that reply, turned into a date code and compared with the stored one. The request's tag
 * comes back with the reply and chooses between paying the player and putting the dialog on
 * screen. Payment and stored date change together in claimReward, so a later reply for the same
 * day finds it taken.
 */
#include "CheckinLayer.h"

#include <ctime>
#include <optional>

#include "AppDelegate.h"
#include "CoinDisplay.h"
#include "DialogButtons.h"
#include "GameData.h"
#include "LocalizedString.h"
#include "MessageBridge.h"
#include "OnlineService.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "Toast.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/labels/Label.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/store/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "service/ReplyFormat.h"

namespace {

constexpr float kToastSeconds = 1;
// Request tags: the reply gives access to its request, so onHttpRequestCompleted can read the tag
// back and tell the two uses of the same address apart.
constexpr const char* kTagShareReply = "share";
constexpr const char* kTagCheckinReply = "no";

void logEvent(const char* name) {
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->logEvent(name);
    }
}

void showIf(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// The service's time, if the reply is one: a plain decimal number of seconds in a sane range.
// An error page or an empty body must not read as 1970 and pay.
std::optional<std::int64_t> serviceTime(engine::HttpResponse* response) {
    if (response == nullptr || !response->isSucceeded()) {
        return std::nullopt;
    }
    auto seconds = reward::parsePlainDecimal(response->getResponseDataString());
    if (!seconds || *seconds < reward::kEarliestTime || *seconds > reward::kLatestTime) {
        return std::nullopt;
    }
    return seconds;
}

// With no date stored this is 0, which is below the code of any day after 1900, so a first
// check-in counts as a new day.
int storedDate() {
    return engine::UserDefault::getInstance().getIntegerForKey(CheckinLayer::kDateKey, 0);
}

}  // namespace

CheckinLayer* CheckinLayer::getLayer() {
    return SceneFile::loadLayer<CheckinLayer, CheckinLayerLoader>("CheckinLayer.ccbi",
                                                                  "CheckinLayer");
}

CheckinLayer* CheckinLayer::create() {
    return createGameLayer<CheckinLayer>();
}

int CheckinLayer::dateCode(std::int64_t unixSeconds) {
    std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The month stays below 12 and the day below 32, so neither spills into the next field and a
    // later date has the larger code: 15 March 2024 gives 124 × 10000 + 2 × 100 + 15 = 1240215,
    // and 1 April 2024 gives 1240301.
    return local.tm_year * 10000 + local.tm_mon * 100 + local.tm_mday;
}

std::function<void(engine::Ref*, engine::ControlEvent)> CheckinLayer::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &CheckinLayer::onButtonClicked));
}

bool CheckinLayer::onAssignMember(engine::Ref* target, const std::string& memberName,
                                  engine::Node* node) {
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("nodes", nodes),
                            sceneMember("lbShare", lbShare), sceneMember("lbRate", lbRate),
                            sceneMember("lbRateInfo", lbRateInfo));
}

// Any member can be null if the scene file does not supply it, hence the checks here and in
// showIf.
void CheckinLayer::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::localizeTitles(nodes.get());
    const std::pair<engine::Label*, const char*> texts[] = {
        {lbShare.get(), "checkin_share"},
        {lbRate.get(), "checkin_rate"},
        {lbRateInfo.get(), "task_rate_info"},
    };
    for (const auto& [label, key] : texts) {
        if (label != nullptr) {
            label->setString(LocalizedString(key, nullptr));
        }
    }
    // The task rewards the note tells of are never given, so the note stays hidden.
    showIf(lbRateInfo.get(), false);
    bool tasks = GameData::getInstance()->getMaxLevel() >= kTasksFromStage;
    showIf(lbShare.get(), tasks);
    showIf(lbRate.get(), tasks);
    // The two task buttons are not bound as members, so they are found by tag and shown or hidden
    // together with their labels.
    if (nodes) {
        showIf(nodes->getChildByTag(kTagShare), tasks);
        showIf(nodes->getChildByTag(kTagRate), tasks);
    }
}

void CheckinLayer::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    switch (DialogButtons::pressedTag(sender)) {
        case kTagClose:
            CoinDisplay::refreshRunningScene();
            removeFromParent();
            break;
        case kTagCheckin:
            logEvent("checkin_checkin");
            checkin(false);
            // Keeps a second press from sending another request while this one is under way; a
            // reply with a usable time enables the button again.
            setButtonEnable(false);
            break;
        case kTagShare:
            logEvent("checkin_share");
            startShare();
            break;
        case kTagRate:
            logEvent("checkin_rate");
            MessageBridge::sendMessage("startRate", {{"to_be_called", "onRated"}});
            break;
        default:
            break;
    }
}

void CheckinLayer::checkin(bool share) {
    OnlineService::get("checkin.php", share ? kTagShareReply : kTagCheckinReply, this);
}

void CheckinLayer::setButtonEnable(bool enabled) {
    if (!nodes) {
        return;
    }
    if (auto* button = dynamic_cast<engine::ControlButton*>(nodes->getChildByTag(kTagCheckin))) {
        button->setEnabled(enabled);
    }
}

void CheckinLayer::startShare() {
    MessageBridge::sendMessage("startShare",
                               {{"to_be_called", "onShared"},
                                {"content", LocalizedString("share_content", nullptr)},
                                {"imagePath", ""}});
}

void CheckinLayer::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // A value here also proves that the response is not null, so its request can be read below
    // without another check.
    std::optional<std::int64_t> seconds = serviceTime(response);
    if (!seconds) {
        setButtonEnable(false);
        showToast(LocalizedString("checkin_network_fail", nullptr), kToastSeconds);
        return;
    }
    int date = dateCode(*seconds);
    // Only a later date is a new day: a clock or time zone moved back must not pay a day twice.
    bool open = date > storedDate();
    const std::string& tag = response->getRequest()->getTag();
    if (tag == kTagCheckinReply) {
        // With 1240215 stored, a reply dated 1240215 or 1240214 only gets the toast, while 1240216
        // pays.
        if (open) {
            claimReward(date);
        } else {
            showToast(LocalizedString("checkin_had", nullptr), kToastSeconds);
        }
    } else if (tag == kTagShareReply && open && getParent() == nullptr) {
        // The host must have been set as the user object beforehand, otherwise nothing is shown.
        // The parent check above keeps a dialog already on screen from being added a second time.
        if (auto* host = dynamic_cast<engine::Node*>(getUserObject())) {
            host->addChild(this);
        }
    }
    setButtonEnable(true);
}

// Pays without checking, so the caller must have compared the dates first. Storing the date is
// what closes the day, and the coin displays are refreshed only after the balance has changed.
void CheckinLayer::claimReward(int date) {
    GameData::getInstance()->addPropCount(kReward);
    engine::UserDefault::getInstance().setIntegerForKey(kDateKey, date);
    showToast(formatted(LocalizedString("checkin_success", nullptr), kReward), kToastSeconds);
    CoinDisplay::refreshRunningScene();
}

void CheckinLayer::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds);
}

void CheckinLayer::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}

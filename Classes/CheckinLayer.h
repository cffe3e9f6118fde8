#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
}  // namespace engine

// The daily check-in: the player collects 5 coins once a calendar day, the day being the date
// of the web service's time in the device's time zone, compared with the date of the last
// check-in ("checkin"). Also offers sharing and rating (from classic stage 6 on). Made from
// "CheckinLayer.ccbi"; modal. A request keeps the dialog alive until its reply, which pays even
// after the dialog closed (its toast is then skipped). Main thread only.
class CheckinLayer : public BaseLayer {
public:
    enum ButtonTag { kTagClose = 0, kTagCheckin = 1, kTagShare = 2, kTagRate = 3 };
    static constexpr int kReward = 5;
    static constexpr const char* kDateKey = "checkin";
    // From this classic stage on the share and rate tasks show.
    static constexpr int kTasksFromStage = 6;

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static CheckinLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static CheckinLayer* create();

    // (years since 1900) × 10000 + (month from 0) × 100 + day of the month, of the local calendar.
    static int dateCode(std::int64_t unixSeconds);

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Asks the service for its time: tag "share" (true) shows the dialog on its user object when
    // today is still open, tag "no" (false) checks in.
    void checkin(bool share);
    void setButtonEnable(bool enabled);
    void startShare();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);

private:
    void claimReward(int date);

    engine::RefPtr<engine::Node> nodes;
    engine::RefPtr<engine::Label> lbShare;
    engine::RefPtr<engine::Label> lbRate;
    engine::RefPtr<engine::Label> lbRateInfo;
};

class CheckinLayerLoader : public GameLayerLoader<CheckinLayer> {};

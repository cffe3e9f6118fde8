#pragma once

#include <functional>
#include <string>

#include "GameLayerLoader.h"
#include "SceneFileOwner.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"

namespace engine {
class ControlButton;
class Label;
class Menu;
class Scene;
class Sprite;
}  // namespace engine

// The main menu, the first screen of the app: it starts the classic mode and opens the level
// map, opens the settings, toggles the full-lives
// reminder, sends the player to the Java side's feedback, more-games and rating pages, and shows
// the help panel. With the web service at hand it also opens the
// invitation codes (item 8, once the player has played a little) and, once a day, the check-in. A
// full-screen layer (not modal) made from "MainScene.ccbi"; the back key ends the app. Main thread
// only.
class MainScene : public engine::Layer, public SceneFileOwner {
public:
    // Item tags of "menu" and "menuBottom".
    enum MenuTag {
        kTagLevels = 0,
        kTagFeedback = 1,
        kTagExchangeAd = 2,
        kTagInviteCode = 3,
        kTagClassic = 4,
        kTagBottomMenu = 5,
        kTagNotify = 6,
        kTagRate = 7,
        kTagInviteCodeAgain = 8,
        kTagLevelsAgain = 9,
        kTagSettings = 10,
    };
    static constexpr int kDialogZOrder = 50;

    // A new scene holding a freshly loaded menu.
    static engine::Scene* scene();
    // For the loader: the bare object, before its file is read.
    static MainScene* create();

    bool init() override;
    void onEnter() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    std::function<void(engine::Ref*)> onResolveMenuItemSelector(engine::Ref* target,
                                                                const std::string& name) override;
    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onMenuClicked(engine::Ref* sender);
    void onHelpConfirm(engine::Ref* sender, engine::ControlEvent event);
    // Shows or hides the fold-out items; of those only feedback and the reminder show.
    void setBottomMenuVisible(bool visible);
    // The reminder item's pictures follow the stored reminder setting.
    void updateNotifyButtonState();

    // Adds the daily check-in dialog to `node` at the dialogs' z-order.
    void onShowCheckinLayer(engine::Node* node);

    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);

    bool isBottomMenuVisible() const { return bottomMenuVisible; }

    // The device's date of the last day the check-in was offered on entering the menu.
    static constexpr const char* kCheckinOfferedKey = "checkin_offered";

private:
    // Once a device day, while the service's day may still be open, entering the menu opens the
    // check-in dialog.
    void offerCheckin();
    bool invitationEarned() const;

    engine::RefPtr<engine::Menu> menu;
    engine::RefPtr<engine::Menu> menuBottom;
    engine::RefPtr<engine::Layer> layerHelp;
    engine::RefPtr<engine::Label> lbHelpTitle;
    engine::RefPtr<engine::Label> lbHelpContent;
    engine::RefPtr<engine::ControlButton> btnHelpOk;
    engine::RefPtr<engine::Node> nodeCenter;
    engine::RefPtr<engine::Sprite> logo;

    bool bottomMenuVisible = false;
    // Whether the fold-out menu offers the more-games (2) and invitation-code (3) items; no
    // build of the game turns them on.
    bool showExchangeAdItem = false;
    bool showInviteCodeItem = false;
};

class MainSceneLoader : public GameLayerLoader<MainScene> {};

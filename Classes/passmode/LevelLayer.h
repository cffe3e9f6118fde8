#pragma once

#include <functional>
#include <string>

#include "CoinDisplay.h"
#include "GameLayerLoader.h"
#include "LsTouchEvent.h"
#include "SceneFileOwner.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Scene;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

namespace passmode {

// The level map: 201 level buttons on 17 pages that the player swipes through, with the coins,
// lives and stars, the lives countdown and the level mode's menu buttons. A tap on an open level
// opens its detail dialog. Made from "passmode/LevelLayer.ccbi"; it listens to touches at fixed
// priority 1, below the buttons and dialogs, and the back key returns to the main menu. Main
// thread only.
class LevelLayer : public engine::Layer,
                   public SceneFileOwner,
                   public LsTouchEvent,
                   public CoinDisplay {
public:
    // Tags of "layerButtons" and its panels.
    enum ButtonTag {
        kTagLivesPanel = 0,
        kTagCoinsPanel = 1,
        kTagSettings = 2,
        kTagShop = 3,
        kTagExchangeAd = 4,
        kTagFreeCoins = 5,
        kTagAddLives = 10,
        kTagCommunity = 11,
        kTagClassic = 13,
    };
    static constexpr int kPageCount = 17;
    static constexpr int kButtonsPerPage = 12;
    static constexpr int kLevelButtons = 201;
    // Levels 1 to this one can be opened; the 201st button only says so.
    static constexpr int kLastLevel = 200;
    static constexpr int kDialogZOrder = 50;
    static constexpr int kSelectionTag = 10001;
    static constexpr int kPageDotsTag = 1002;
    // A drag shorter than this on both axes is a tap; one longer than kSwipeDistance turns a page.
    static constexpr float kTapDistance = 13;
    static constexpr float kSwipeDistance = 50;
    static constexpr float kPageSeconds = 0.2f;

    // A new scene holding a freshly loaded map.
    static engine::Scene* scene();
    // A new map, not yet added anywhere; null when its scene file fails to load.
    static LevelLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static LevelLayer* create();

    // Reads the level table ("share/stage.xml") into the level-mode record unless it already
    // holds rows. A missing or malformed file logs one error line and leaves the table empty.
    static void initLevels();

    LevelLayer();
    ~LevelLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);

    // The pages' container with every level button, 17 window widths wide.
    engine::Layer* getContainLayer();
    // The touchable button of level `button` + 1, registered with the map under event id
    // `button`.
    LsTouch* getSpriteByLevel(int button);
    // The page dots, the current page's lit.
    void setCurPageBall();
    // A swipe by `dx`: to the next page for dx < 0, the previous for dx > 0, never past the ends.
    void adjustScrollView(float dx, bool animated = true);
    engine::ScrollView* getScrollView() const { return scrollView.get(); }
    void setScrollView(engine::ScrollView* view);

    // The lives and the time to the next life, every second.
    void onTimeTick(float dt);
    // Shows the coin balance again; the dialogs that change it call this.
    void updateCoins() override;
    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void touchEventAction(LsTouch* touch, int kind) override;

    int getCurrentPage() const { return curPage; }
    int getTotalStars() const { return totalStars; }
    engine::Sprite* getIconNew() const { return iconNew.get(); }

private:
    // Levels that show open: "ml" capped at 200, none while the level table is unreadable.
    static int openedLevelCount();
    void countStars();
    void showPage(bool animated);
    void snapBack();
    void tapLevel(int button);
    void openShop();
    void openAddLives();

    engine::RefPtr<engine::Layer> levels;
    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Label> lbCoins;
    engine::RefPtr<engine::Label> lbLeftTime;
    engine::RefPtr<engine::Label> lbLeftLife;
    engine::RefPtr<engine::Label> lbStars;
    engine::RefPtr<engine::Sprite> iconNew;

    engine::RefPtr<engine::ScrollView> scrollView;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Vec2 touchStart;
    engine::Vec2 offsetAtTouchStart;
    int curPage = 0;
    int pageCount = kPageCount;
    int totalStars = 0;
};

class LevelLayerLoader : public GameLayerLoader<LevelLayer> {};

// The live map, or null.
extern LevelLayer* g_pLevelLayer;

// Shows or hides the map's "new" badge, when a map is up.
void updateKTTip(bool visible);

}  // namespace passmode

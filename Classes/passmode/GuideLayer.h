#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "passmode/GuideTable.h"

namespace engine {
class ClippingNode;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Scale9Sprite;
class Sprite;
class Touch;
class Event;
}  // namespace engine

namespace passmode {

// The tutorial over the board of a guided level: the screen dimmed but for the rectangle the
// step lights, a hand pointing into it, a bubble with the step's tip, and a filter that lets
// only touches inside the lit rectangle through. The level scene creates it once play starts,
// hides it while a move runs and calls `next()` when the board has settled. A step without a hand
// waits for a tap anywhere. While a modal dialog is open beside it (on the same parent) the
// guide steps aside, so the dialog takes its touches; the back key ends the guide. Main thread
// only.
class GuideLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 10;

    // The guide of `level` (its stageid) over a board drawn at `scale` whose lower-left corner is
    // `origin` in window points, with cells of `cellSize` board units; its first step is shown
    // at once. Null when it cannot be built.
    static GuideLayer* create(int level, float scale, const engine::Vec2& origin, float cellSize);

    using engine::Layer::init;
    bool init(int level, float scale, const engine::Vec2& origin, float cellSize);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Shows the next step, or ends the guide when there is none.
    void next();
    // Out of sight until the next step; the game scene calls it when a move starts.
    void hide();
    // The lower-left corner of board cell (x, y) in window points.
    engine::Vec2 xyToBoxPos(int x, int y) const;
    // Swallows a touch outside the lit rectangle; one inside goes on to the board or button
    // below.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Whether steps are left: false once the guide has ended.
    bool isActive() const { return active; }
    // Whether a step is on screen (a dialog over it may hide it for the while).
    bool isShown() const { return shown; }
    // Called when the player ends the guide at a touch or with the back key rather than by the
    // move the last step asked for, which the game scene follows up itself.
    void setOnEndedByPlayer(std::function<void()> callback) {
        onEndedByPlayer = std::move(callback);
    }
    // Called at a touch in a lit rectangle of window points (a power-up button's square) in place
    // of passing the touch on: the owner presses what the rectangle frames, so a finger anywhere
    // in it counts, not only on the smaller button. Without it the touch goes on.
    void setOnPointHoleTouched(std::function<void(const engine::Rect&)> callback) {
        onPointHoleTouched = std::move(callback);
    }
    int getStepCounter() const { return stepCounter; }
    const std::optional<GuideStep>& getCurrentStep() const { return currentStep; }
    // The lit rectangle of the current step in window points; empty without one.
    engine::Rect litRectangle() const;

    engine::Sprite* getHand() const { return hand; }
    engine::Scale9Sprite* getBubble() const { return bubble; }
    engine::Label* getTipLabel() const { return tipLabel; }
    engine::Sprite* getTipPicture() const { return tipPicture; }
    engine::Sprite* getContinuePrompt() const { return continuePrompt; }
    engine::ClippingNode* getDimming() const { return dimming; }

private:
    void endGuide();
    // After the player's touch or key: tells the owner when that ended the guide.
    void tellIfEndedByPlayer();
    void showHand(const GuideStep& step);
    void dimAllBut(const engine::Rect& lit);
    void layOutBubble(const GuideStep& step);
    void placeBubble(const GuideStep& step);
    void updateVisibility();

    int entryLevel = 0;
    float boardScale = 1;
    engine::Vec2 boardOrigin;
    float cellSize = 0;
    int stepCounter = 0;
    std::optional<GuideStep> currentStep;
    bool active = true;
    bool shown = false;
    std::function<void()> onEndedByPlayer;
    std::function<void(const engine::Rect&)> onPointHoleTouched;

    // Children of this layer, made by init.
    engine::Sprite* hand = nullptr;
    engine::Scale9Sprite* bubble = nullptr;
    engine::Label* tipLabel = nullptr;
    engine::Sprite* tipPicture = nullptr;
    engine::Sprite* continuePrompt = nullptr;
    engine::ClippingNode* dimming = nullptr;
    // Owned by the event dispatcher: the touch filter for the layer's life, the back key from
    // onEnter to onExit.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerKeyboard* backKeyListener = nullptr;
};

}  // namespace passmode

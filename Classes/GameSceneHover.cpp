// The classic board under a mouse: the group the pointer is over is outlined before the click,
// as desktop players of the genre expect. Only in single-tap mode (two-tap mode shows its
// selection instead); touch screens send no pointer moves, so nothing changes there.
#include <algorithm>

#include "BaseLayer.h"
#include "GameData.h"
#include "GameScene.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerMouse.h"
#include "engine/widgets/DrawNode.h"

namespace {

const char* const kHoverOutlineName = "hoverOutline";
// Over the gems, under nothing else of the board.
constexpr int kOutlineZOrder = 50;
constexpr float kOutlineHalfWidth = 1.5f;
const engine::Color4F kOutlineColour{1, 1, 1, 0.95f};

}  // namespace

void GameScene::startHover(engine::Node* board, int priority) {
    hoverOutline = engine::DrawNode::create();
    hoverOutline->setName(kHoverOutlineName);
    // Beside the board layer, in the same place (and clip), so the board holds only its gems.
    engine::Node* holder = board->getParent() != nullptr ? board->getParent() : board;
    if (holder != board) {
        hoverOutline->setPosition(board->getPosition());
    }
    holder->addChild(hoverOutline, kOutlineZOrder);
    mouseListener = engine::EventListenerMouse::create();
    mouseListener->onMouseMove = [this](const engine::Vec2& location) {
        pointer = location;
        refreshHoverOutline();
    };
    mouseListener->onMouseLeave = [this] {
        pointer.reset();
        refreshHoverOutline();
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        mouseListener, priority);
}

void GameScene::stopHover() {
    if (mouseListener != nullptr) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(mouseListener);
        mouseListener = nullptr;
    }
    hoverOutline = nullptr;
    outlinedGroup.clear();
    pointer.reset();
}

CellList GameScene::groupUnderPointer() const {
    CellList group;
    int x = 0, y = 0;
    if (!pointer || !GameData::getInstance()->isSingleTap() || !gIsStageInited || gIsGameOver ||
        gIsAllGameOver || isBrushMode || isLeaving || BaseLayer::isOpenOn(this) ||
        !isBoardSettled() || !cellAt(*pointer, x, y) || getGemType(x, y) < 0) {
        return group;
    }
    findConnectedGems(group, x, y);
    if (group.size() < 2) {
        group.clear();
    }
    std::sort(group.begin(), group.end());
    return group;
}

void GameScene::refreshHoverOutline() {
    if (hoverOutline == nullptr) {
        return;
    }
    CellList group = groupUnderPointer();
    if (group == outlinedGroup) {
        return;
    }
    outlinedGroup = std::move(group);
    hoverOutline->clear();
    auto inGroup = [this](int x, int y) {
        return x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight &&
               std::binary_search(outlinedGroup.begin(), outlinedGroup.end(), x + y * kBoardWidth);
    };
    auto edge = [this](float x0, float y0, float x1, float y1) {
        hoverOutline->drawSegment(engine::Vec2(x0, y0), engine::Vec2(x1, y1), kOutlineHalfWidth,
                                  kOutlineColour);
    };
    // The group's border: every side of its cells that no other cell of it shares, drawn just
    // inside the group so the neighbours stay as they are.
    const float inset = kOutlineHalfWidth;
    for (int i : outlinedGroup) {
        const int x = i % kBoardWidth, y = i / kBoardWidth;
        const float left = static_cast<float>(x * kGemSize) + inset;
        const float right = static_cast<float>((x + 1) * kGemSize) - inset;
        const float bottom = static_cast<float>(y * kGemSize) + inset;
        const float top = static_cast<float>((y + 1) * kGemSize) - inset;
        if (!inGroup(x - 1, y)) {
            edge(left, bottom, left, top);
        }
        if (!inGroup(x + 1, y)) {
            edge(right, bottom, right, top);
        }
        if (!inGroup(x, y - 1)) {
            edge(left, bottom, right, bottom);
        }
        if (!inGroup(x, y + 1)) {
            edge(left, top, right, top);
        }
    }
}

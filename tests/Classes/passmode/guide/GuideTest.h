#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/passmode/LevelSceneTest.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "passmode/GuideLayer.h"

// A guided level as a player meets it: the level scene of LevelSceneTest with its tutorial over
// the board, and what a test asks of the guide on screen.
class GuideTest : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        record()->setGuideLevel(0);
    }

    static passmode::GuideLayer* guide() {
        passmode::GameScene* scene = level_();
        return scene != nullptr ? scene->getGuideLayer() : nullptr;
    }

    // Whether the guide is drawn: it and every parent visible.
    static bool guideOnScreen() {
        for (const engine::Node* node = guide(); node != nullptr; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return guide() != nullptr;
    }

    static engine::Size window() { return engine::Director::getInstance().getWinSize(); }

    // The tip number of the step on screen, or 0.
    static int shownTip() {
        passmode::GuideLayer* layer = guide();
        return layer != nullptr && layer->getCurrentStep() ? layer->getCurrentStep()->tip : 0;
    }

    // Whether a window point lies in the current step's lit rectangle.
    static bool isLit(const engine::Vec2& point) {
        return guide() != nullptr && guide()->litRectangle().containsPoint(point);
    }
    static bool isLitCell(int x, int y) { return isLit(harness::levelCellPoint(x, y)); }

    // Level 1's two guided pairs, type 1 at (3,5)–(4,5) and type 2 at (2,3)–(2,4), on a board
    // where nothing else matches.
    static LevelMapDrawing levelOneBoard() {
        return boardOf(quietBoard({{3, 5, '1'}, {4, 5, '1'}, {2, 3, '2'}, {2, 4, '2'}}));
    }

    // Steps frames until the move under way has ended (a blast's refill starts only after a
    // pause, so a still board alone does not tell).
    bool waitForMoveEnd(int movesEndedBefore) {
        for (int frame = 0; frame < 1200; ++frame) {
            if (level_()->getMovesEnded() > movesEndedBefore) {
                return true;
            }
            driver.stepFrames(1);
        }
        return false;
    }
};

#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "GameBoard.h"
#include "RecordFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

// A fresh classic board over a real store, with a board layer to hold the pictures, the gem
// frames cut from a small texture made here, and a random source the test controls.
class BoardFixture : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        addGemFrames();
        layer = engine::Node::create();
        layer->retain();
        gGameLayer = layer;
        gCurrentWidth = kBoardWidth;
        gInitedBoardSprite = false;
        gIsGameOver = false;
        gScore = gHighScore = gCurrentStage = 0;
        setupBoard();
        engine::platform::Hooks hooks;
        hooks.standardRandom = [this] { return nextRandom(); };
        engine::platform::setHooks(hooks);
    }

    void TearDown() override {
        setupBoard();
        gGameLayer = nullptr;
        layer->release();
        engine::AutoreleasePool::getInstance().drain();
        RecordFixture::TearDown();
    }

    // Random numbers handed out in turn from `randoms`, then counting up from 0.
    int nextRandom() {
        if (randomIndex < randoms.size()) {
            return randoms[randomIndex++];
        }
        return counter++;
    }

    static void addGemFrames() {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        if (cache.hasSpriteFrame("syms/s0.png")) {
            return;
        }
        engine::Image image(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
        engine::Texture2D* texture = engine::Texture2D::create(image);
        for (int colour = 0; colour < kNumGemColors; ++colour) {
            char name[32];
            std::snprintf(name, sizeof name, "syms/s%d.png", colour);
            cache.addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 64, 64)), name);
            std::snprintf(name, sizeof name, "syms/%ds.png", colour);
            cache.addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 64, 64)), name);
        }
    }

    // Stacks settled gems (bottom first) in a column, each with a picture in the board layer.
    static void stack(int x, std::initializer_list<int> colours) {
        for (int colour : colours) {
            int r = gNumGemsInColumn[x]++;
            int i = x + kBoardWidth * r;
            gBoard[i] = colour;
            if (colour < 0) {
                continue;  // a removal under way has lost its picture already
            }
            char name[32];
            std::snprintf(name, sizeof name, "syms/s%d.png", colour);
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setPosition(x * kGemSize, r * kGemSize);
            gGameLayer->addChild(sprite);
            gBoardSprites[i] = sprite;
        }
    }

    // A gem falling in column x from `yPos` cells up, without a picture unless one is given.
    static void drop(int x, int colour, float yPos, float ySpeed = 0,
                     engine::Sprite* sprite = nullptr) {
        gFallingGems[x].push_back(
            engine::RefPtr<Gem>(Gem::create(colour, sprite, yPos, ySpeed, x)));
    }

    // Every column full, colours chosen so that no two neighbours match.
    static void stackFullBoardWithoutMoves() {
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 0; y < kBoardHeight; ++y) {
                stack(x, {(x + 2 * y) % kNumGemColors});
            }
        }
    }

    static int gemsOnBoard() {
        int count = 0;
        for (int x = 0; x < kBoardWidth; ++x) {
            for (int y = 0; y < kBoardHeight; ++y) {
                count += gBoard[x + kBoardWidth * y] >= 0 ? 1 : 0;
            }
            count += getFallingColumnCount(x);
        }
        return count;
    }

    static std::string boardWith(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<int> values(kNumTotalGems, -1);
        for (const auto& [index, value] : cells) {
            values[index] = value;
        }
        std::string text;
        for (int v : values) {
            text += std::to_string(v) + ",";
        }
        return text;
    }

    engine::Node* layer = nullptr;
    std::vector<int> randoms;
    std::size_t randomIndex = 0;
    int counter = 0;
};

/*
 * Plays small hand-drawn boards and checks what thunder and bomb pieces do to them: score, moves,
 * sounds, strokes and bursts on the effect layer, and the wait before the refill. Most tests tap a
 * group beside a power piece and look before any refill, so struck cells still read as null;
 * stepping time and `settle()` then let the board fill again. Results are read both from the candy
 * nodes (`candyAt`) and from the board behind them (`getBoard().pieceAt`), which have to agree
 * even while pieces fall. The last test follows the power hint icons before and after a move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "passmode/CandyTypes.h"

namespace {

using passmode::Candy;
using passmode::GameScene;
using LevelSceneBlastTest = LevelSceneTest;

// A null sprite counts as not showing the frame, so a missing icon or candy fails an expectation
// instead of crashing the test.
bool shows(const engine::Sprite* sprite, const std::string& frame) {
    return sprite != nullptr &&
           sprite->isFrameDisplayed(
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

// The thunder strokes on the effect layer: their positions and rotations.
struct Stroke {
    engine::Vec2 at;
    float rotation;
    // Exact float comparison is enough here because the expected centres, such as 2.5 × 35 = 87.5,
    // have exact float values. Comparing vectors of strokes relies on this operator.
    bool operator==(const Stroke& other) const {
        return at == other.at && rotation == other.rotation;
    }
};
std::vector<Stroke> strokesOf(GameScene* scene) {
    // Strokes are listed in the layer's child order, so comparisons depend on order as well as on
    // position. Any sprite that is no particle system counts as a stroke.
    std::vector<Stroke> strokes;
    for (engine::Node* child : scene->getEffectLayer()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && dynamic_cast<engine::ParticleSystem*>(child) == nullptr) {
            strokes.push_back({sprite->getPosition(), sprite->getRotation()});
        }
    }
    return strokes;
}

// The particle effects on the effect layer made from `file`, told apart by their settings.
int effectsFrom(GameScene* scene, const char* file) {
    // The model is loaded only for its settings and never joins the layer. If it can't be loaded
    // the count stays 0, and two files with equal particle totals and durations would be counted
    // together.
    engine::RefPtr<engine::ParticleSystem> model(engine::ParticleSystem::create(file));
    int count = 0;
    for (engine::Node* child : scene->getEffectLayer()->getChildren()) {
        auto* effect = dynamic_cast<engine::ParticleSystem*>(child);
        count += effect != nullptr && model != nullptr &&
                         effect->getConfig().totalParticles == model->getConfig().totalParticles &&
                         effect->getConfig().duration == model->getConfig().duration
                     ? 1
                     : 0;
    }
    return count;
}

TEST_F(LevelSceneBlastTest, AThunderPieceTouchingTheGroupStrikesItsColumnAndTheRefillWaits) {
    LevelMapDrawing drawing =
        boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}, {2, 0, 'H'}, {7, 4, '1'}, {8, 4, '1'}}));
    // Strings run from the top row down: index 0 is row 8, so F lands at (2, 7), Q at (2, 6) and M
    // at (2, 5). The ice string at index 5 locks (2, 3).
    drawing.block = {"         ", "  F      ", "  Q      ", "  M      "};
    drawing.ice = {"", "", "", "", "", "  I      "};
    GameScene* scene = playLevel(LevelRow(), drawing);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->candyAt(2, 0)->getType(), passmode::kThunderPiece);
    ASSERT_EQ(scene->candyAt(2, 3)->getState(), passmode::kStateLocked);
    tapCell(0, 0);

    // The group's 120, the blast's 1000, and what it removed: four candies and the lock (60
    // each), the three-layer block (1000) and the blocker (700).
    EXPECT_EQ(scene->getScore(), 120 + 1000 + 5 * 60 + 1000 + 700);
    EXPECT_EQ(effectCount("sounds/cs.wav"), 1);
    // A column stroke is centred on its column, 2.5 × 35 = 87.5, and on the board's mid-height,
    // 4.5 × 35 = 157.5, with no rotation.
    EXPECT_EQ(strokesOf(scene), (std::vector<Stroke>{{{2.5f * 35, 157.5f}, 0}}));
    EXPECT_EQ(scene->getMovesLeft(), 19);
    // One strike takes a single layer, so the three-layer block stays in place with two.
    EXPECT_EQ(scene->candyAt(2, 5)->getType(), passmode::kBlockTwoLayers);
    EXPECT_TRUE(shows(scene->candyAt(2, 5), "k_nl_1.png"));
    EXPECT_EQ(scene->candyAt(2, 6), nullptr) << "the blocker is gone";
    EXPECT_EQ(scene->candyAt(2, 7)->getType(), passmode::kFruitFirst) << "fruits stay";
    // The strike is used up by the lock: the candy under it stays and becomes plain.
    EXPECT_EQ(scene->candyAt(2, 3)->getState(), passmode::kStatePlain) << "the lock opened";
    EXPECT_EQ(scene->candyAt(2, 3)->getChildByTag(Candy::kLockTag), nullptr);
    EXPECT_EQ(scene->candyAt(2, 8), nullptr);

    // The refill waits 0.4 s for the blast to show, and taps wait with it.
    driver.stepSeconds(0.35);
    EXPECT_EQ(scene->candyAt(2, 8), nullptr);
    // The 1s at (7, 4) and (8, 4) are a playable pair out of the blast's reach, so only the wait
    // can keep this tap from costing a move.
    tapCell(7, 4);
    EXPECT_EQ(scene->getMovesLeft(), 19);
    EXPECT_NE(scene->candyAt(7, 4), nullptr);
    // 0.45 s in all, just past the 0.4 s wait.
    driver.stepSeconds(0.1);
    EXPECT_NE(scene->candyAt(2, 8), nullptr) << "the producer has filled the top cell";
    driver.stepSeconds(0.3);
    EXPECT_TRUE(strokesOf(scene).empty()) << "the stroke goes after its three frames";
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->getMovesEnded(), 1);
}

TEST_F(LevelSceneBlastTest, ABombCaughtByAThunderPieceStrikesItsRowAndColumnToo) {
    GameScene* scene = playLevel(
        LevelRow(), boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}, {2, 0, 'H'}, {2, 6, 'O'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    EXPECT_EQ(effectCount("sounds/cs.wav"), 2);
    // In firing order: the thunder piece's column, then the bomb's row, turned by 90 and centred
    // at 6.5 × 35 = 227.5, then the bomb's column. That last stroke is drawn although column 2 was
    // already struck, and adds nothing to the score.
    EXPECT_EQ(strokesOf(scene),
              (std::vector<Stroke>{
                  {{2.5f * 35, 157.5f}, 0}, {{157.5f, 6.5f * 35}, 90}, {{2.5f * 35, 157.5f}, 0}}));
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(scene->candyAt(x, 6), nullptr) << x;
    }
    // The group, both blasts, the column's 7 candies and the row's 8.
    EXPECT_EQ(scene->getScore(), 120 + 1000 + 1500 + 15 * 60);
}

TEST_F(LevelSceneBlastTest, TheBombOfTheBonusBurstsOverItsSquareFromOutsideATap) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{4, 4, 'O'}, {5, 5, 'H'}})));
    ASSERT_NE(scene, nullptr);
    // Rows run from 0 to 8, so row 9 is refused and the board stays whole for the next call.
    EXPECT_FALSE(scene->popBZ(4, 9)) << "outside the board";
    // Called directly, the bomb clears the 3 × 3 square around it, unlike a bomb caught by a
    // thunder piece, which strikes a row and a column.
    EXPECT_TRUE(scene->popBZ(4, 4));
    EXPECT_EQ(effectsFrom(scene, "share/particle/baozhuangbaozha1.plist"), 1);
    EXPECT_EQ(effectCount("sounds/bz.wav"), 1);
    EXPECT_EQ(effectCount("sounds/cs.wav"), 1) << "the thunder piece in the square went off";
    for (int x = 3; x <= 5; ++x) {
        for (int y = 3; y <= 5; ++y) {
            EXPECT_EQ(scene->candyAt(x, y), nullptr) << x << "," << y;
        }
    }
    EXPECT_EQ(scene->candyAt(5, 0), nullptr) << "the thunder piece's column";
    EXPECT_EQ(scene->getMovesLeft(), 20) << "a blast is no move";
    // No time has been stepped since the burst, so nothing has refilled (4, 4).
    EXPECT_FALSE(scene->popS(4, 4)) << "an empty cell";
}

TEST_F(LevelSceneBlastTest, ABlockWornByTheGroupAndByABlastInOneTapShowsWhatIsLeft) {
    // Group (0, 0), (0, 1); its neighbours in order: the thunder piece (1, 0), then (0, 2),
    // then the block (1, 1), which the thunder piece's column has already worn.
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 0, '2'}, {0, 1, '2'}, {1, 0, 'H'}}));
    // Index 7 is row 1, which puts the three-layer block at (1, 1).
    drawing.block = {"", "", "", "", "", "", "", " M"};
    GameScene* scene = playLevel(LevelRow(), drawing);
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    // The blast takes it from three layers to two and the group from two to one. The board, the
    // candy's type and its picture must all reflect both wears.
    EXPECT_EQ(scene->getBoard().pieceAt(1, 1).type, passmode::kBlockOneLayer);
    ASSERT_NE(scene->candyAt(1, 1), nullptr);
    EXPECT_EQ(scene->candyAt(1, 1)->getType(), passmode::kBlockOneLayer);
    EXPECT_TRUE(shows(scene->candyAt(1, 1), "k_nl.png"));
}

TEST_F(LevelSceneBlastTest, TwoFallingThunderPiecesInAStruckColumnLandUnfired) {
    // Column 0 from the bottom: a thunder piece, a 6, two 1s, a 5, two thunder pieces.
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, 'H'},
                                                                 {0, 2, '1'},
                                                                 {0, 3, '1'},
                                                                 {0, 5, 'H'},
                                                                 {0, 6, 'H'},
                                                                 {1, 0, '2'},
                                                                 {2, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 2);
    // Removing the two 1s drops the pieces above by two rows, so the thunder pieces from rows 5
    // and 6 now belong to rows 3 and 4. These checks make sure they are still in the air for the
    // second tap; once landed, they would not test the case.
    ASSERT_EQ(scene->candyAt(0, 3)->getType(), passmode::kThunderPiece);
    ASSERT_TRUE(scene->candyAt(0, 3)->isFalling());
    ASSERT_TRUE(scene->candyAt(0, 4)->isFalling());
    // While they fall, a group touching the resting thunder piece below them sets it off.
    tapCell(1, 0);
    // One sound means that only the resting piece at (0, 0) fired.
    EXPECT_EQ(effectCount("sounds/cs.wav"), 1);
    EXPECT_EQ(scene->getBoard().pieceAt(0, 3).type, passmode::kThunderPiece);
    EXPECT_EQ(scene->getBoard().pieceAt(0, 4).type, passmode::kThunderPiece);
    ASSERT_TRUE(settle());
    int thunderPieces = 0;
    // The column must be full before this loop, since each candy is used without a null check;
    // `settle()` above sees to that.
    for (int y = 0; y < 9; ++y) {
        thunderPieces += scene->candyAt(0, y)->getType() == passmode::kThunderPiece ? 1 : 0;
    }
    EXPECT_EQ(thunderPieces, 2) << "the two that fell, unfired";
    EXPECT_EQ(scene->getMovesLeft(), 18);
}

TEST_F(LevelSceneBlastTest, PowerHintsShowFromThePlayStartAndFollowTheGroupsAfterAMove) {
    GameScene* scene = playLevel(LevelRow(), boardOf(quietBoard({{0, 0, '2'},
                                                                 {1, 0, '2'},
                                                                 {2, 0, '2'},
                                                                 {3, 0, '2'},
                                                                 {4, 0, '2'},
                                                                 {8, 8, '1'},
                                                                 {8, 7, '1'}})));
    ASSERT_NE(scene, nullptr);
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(shows(scene->candyAt(x, 0)->getPowerHintIcon(), "syms/icon_thunder.png")) << x;
    }
    // A pair is too small to promise a power piece, and a candy outside the group gets no icon
    // either.
    EXPECT_EQ(scene->candyAt(8, 8)->getPowerHintIcon(), nullptr);
    EXPECT_EQ(scene->candyAt(5, 0)->getPowerHintIcon(), nullptr);

    tapCell(0, 0);
    ASSERT_EQ(scene->candyAt(0, 0)->getType(), passmode::kThunderPiece);
    ASSERT_TRUE(settle());
    // The refill may form new groups, so the expected icons come from the board's own hints
    // instead of fixed cells.
    const std::array<int, passmode::kBoardCells> hints = scene->getBoard().powerHints();
    const char* icons[] = {"syms/icon_thunder.png", "syms/icon_bomb.png", "syms/icon_color.png"};
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int hint = hints[passmode::cellCode(x, y)];
            engine::Sprite* icon = scene->candyAt(x, y)->getPowerHintIcon();
            if (hint > 0) {
                // A hint is the type of the piece the group would leave, so kThunderPiece gives
                // index 0. The icons must keep the order of the piece types, and a positive hint
                // must fall within those three.
                EXPECT_TRUE(shows(icon, icons[hint - passmode::kThunderPiece])) << x << "," << y;
            } else {
                EXPECT_EQ(icon, nullptr) << x << "," << y;
            }
        }
    }
}

}  // namespace

// Playing the classic board: the fresh run's filling, taps in both tap modes, scores, pop-ups,
// praise, the best score and its reward, the board's fit to the screen and the back key.
#include <cmath>

#include "Classes/classic/ClassicTest.h"
#include "PauseLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/ProgressTimer.h"
#include "support/GoldenImage.h"

namespace {

using ClassicPlayTest = ClassicTest;

// A null sprite counts as not showing the frame, so callers can pass the result of a failed
// dynamic_cast straight in.
bool showsFrame(const engine::Sprite* sprite, const std::string& frame) {
    return sprite != nullptr &&
           sprite->isFrameDisplayed(
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

// The format takes the colour as its one number: "syms/s%d.png" with 1 gives "syms/s1.png". The
// result is cut to 31 characters.
std::string gemFrame(const char* format, int colour) {
    char name[32];
    std::snprintf(name, sizeof name, format, colour);
    return name;
}

// The texts of the score pop-ups flying over the board.
std::vector<std::string> popUps() {
    // The score layer must exist before this is called. The texts come in the order of the layer's
    // children, which the group test compares as a whole list.
    std::vector<std::string> texts;
    for (engine::Node* child : gScoreLayer->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

// The praise picture over the scene, or "" when none shows.
std::string praiseShown(GameScene* layer) {
    // Only direct children of the scene are searched, and the frames are tried in this order, so
    // the first listed wins if two pictures show at once.
    for (const char* frame : {"text/beautiful.png", "text/god.png", "text/jingdai.png"}) {
        for (engine::Node* child : layer->getChildren()) {
            if (showsFrame(dynamic_cast<engine::Sprite*>(child), frame)) {
                return frame;
            }
        }
    }
    return "";
}

// The pointer is borrowed from the scene. A test that steps past the picture's removal has to hold
// its own reference.
engine::Sprite* praisePicture(GameScene* layer, const char* frame) {
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (showsFrame(sprite, frame)) {
            return sprite;
        }
    }
    return nullptr;
}

// Counting, rather than just finding, lets the tests tell a second dialog stacked on the first.
int pauseDialogs(GameScene* layer) {
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
        count += dynamic_cast<PauseLayer*>(child) != nullptr ? 1 : 0;
    }
    return count;
}

TEST_F(ClassicPlayTest, PraiseRisesGrowsThenFadesAndIsGoneAfterTwoSeconds) {
    // Rows are listed from the top down, so the last string is the bottom row. Its five 0s touch
    // no other 0 and form the group that earns this praise.
    storeRun(boardOf({"1212121212", "3434343434", "0000034343"}), 0, 0);
    GameScene* layer = startClassic(true);
    ASSERT_TRUE(gInitedBoardSprite);
    const engine::Size window = engine::Director::getInstance().getWinSize();

    tapCell(0, 0);
    // The RefPtr keeps the sprite alive after the scene drops it; without it the last check of
    // getParent() would read a freed object.
    engine::RefPtr<engine::Sprite> praise(praisePicture(layer, "text/beautiful.png"));
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(praise->getPosition(), engine::Vec2(window.width / 2, 200));
    EXPECT_FLOAT_EQ(praise->getScale(), 0.1f);
    // The word is drawn over the score pop-ups of the same removal, not buried under them.
    ASSERT_NE(gScoreLayer, nullptr);
    EXPECT_GT(gScoreLayer->getChildrenCount(), 0u) << "the pop-ups";
    EXPECT_GT(praise->getLocalZOrder(), gScoreLayer->getLocalZOrder());

    // The checks fall at 0.5, 1.0, 1.6, 1.8 and 2.05 seconds after the tap: the rise is over
    // before the growth, then come the hold, the fade and the removal.
    driver.stepSeconds(0.5);
    EXPECT_EQ(praise->getPosition(), engine::Vec2(window.width / 2, window.height * 0.7f));
    EXPECT_LT(praise->getScale(), 1.0f) << "still growing";
    driver.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(praise->getScale(), 1.0f);
    EXPECT_EQ(praise->getOpacity(), 255);
    driver.stepSeconds(0.6);
    EXPECT_EQ(praise->getOpacity(), 255) << "it holds before it fades";
    driver.stepSeconds(0.2);
    EXPECT_GT(praise->getOpacity(), 0);
    EXPECT_LT(praise->getOpacity(), 255) << "fading out";
    EXPECT_NE(praise->getParent(), nullptr);
    driver.stepSeconds(0.25);
    EXPECT_EQ(praise->getParent(), nullptr) << "removed two seconds after the tap";
}

// The pixels of a strip of the screen, in design points from the lower left.
std::vector<std::uint8_t> stripOf(const engine::Image& picture, const engine::Rect& strip) {
    // Pixels per design point, taken from the widths; the same factor serves for the height.
    const float scale = picture.getWidth() / engine::Director::getInstance().getWinSize().width;
    std::vector<std::uint8_t> pixels;
    // Image rows run from the top while design points run from the bottom, so the strip's upper
    // edge gives the first row. In a window 480 points high at scale 2, a strip from 400 to 410
    // covers rows 140 up to, but not including, 160.
    for (int y = static_cast<int>(
             (engine::Director::getInstance().getWinSize().height - strip.getMaxY()) * scale);
         y < static_cast<int>(
                 (engine::Director::getInstance().getWinSize().height - strip.getMinY()) * scale);
         ++y) {
        for (int x = static_cast<int>(strip.getMinX() * scale);
             x < static_cast<int>(strip.getMaxX() * scale); ++x) {
            // Four bytes a pixel, stored row after row.
            const std::uint8_t* p = &picture.getPixels()[(y * picture.getWidth() + x) * 4];
            pixels.insert(pixels.end(), p, p + 4);
        }
    }
    return pixels;
}

TEST_F(ClassicPlayTest, NewGemsShowOnlyOnceTheyAreOverTheBoard) {
    startClassic(false);
    // The top row is kBoardHeight - 1, so a gem past this limit is still more than 0.8 of a cell
    // above its place there. The picture has to be taken while such a gem exists, or it would
    // prove nothing.
    ASSERT_TRUE(stepUntil([] {
        for (const GemList& column : gFallingGems) {
            for (const auto& gem : column) {
                if (gem->yPos > kBoardHeight - 0.2f) {
                    return true;
                }
            }
        }
        return false;
    }));
    // Just above the board, where a gem is born, before it falls in.
    const engine::Vec2 low =
        gGameLayer->convertToWorldSpace(engine::Vec2(0, kBoardHeight * kGemSize));
    const engine::Vec2 high = gGameLayer->convertToWorldSpace(
        engine::Vec2(kBoardWidth * kGemSize, (kBoardHeight + 0.5f) * kGemSize));
    // One point is trimmed from the bottom and one from the top, which keeps pixels on the edge of
    // the board out of the comparison.
    const engine::Rect strip(low + engine::Vec2(0, 1),
                             engine::Size(high.x - low.x, high.y - low.y - 2));
    const std::vector<std::uint8_t> whileBorn = stripOf(testsupport::drawRunningScene(), strip);

    ASSERT_TRUE(stepUntil([] { return gInitedBoardSprite && isBoardSettled(); }));
    // With the board full and at rest no gem is above it, so this picture is the plain background
    // to compare the first one with.
    const std::vector<std::uint8_t> whenFull = stripOf(testsupport::drawRunningScene(), strip);
    // Two empty strips would compare equal, so the strip must hold some pixels for the next check
    // to mean anything.
    ASSERT_FALSE(whileBorn.empty());
    EXPECT_TRUE(whileBorn == whenFull) << "a gem showed above the board";
}

TEST_F(ClassicPlayTest, AFreshInstallStartsStageOneAndFillsTheBoardInLockstep) {
    GameScene* layer = startClassic(true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg2.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    EXPECT_EQ(text(layer->getStageLabel()), "1");
    EXPECT_EQ(text(layer->getTargetLabel()), "1000");
    EXPECT_EQ(text(layer->getScoreLabel()), "0");
    EXPECT_EQ(text(layer->getHighScoreLabel()), "0");
    EXPECT_EQ(text(layer->getCoinCountLabel()), "/10");
    EXPECT_EQ(layer->getCoinGauge()->getPercentage(), 100);
    auto* pause = findNamedAs<engine::ControlButton>(layer, "pauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isEnabled());

    // The eight empty frames and the ninth with one gem in every column pin down the exact start
    // of the filling.
    driver.stepFrames(8);
    for (int x = 0; x < kBoardWidth; ++x) {
        EXPECT_EQ(getFallingColumnCount(x), 0) << "column " << x;
    }
    driver.stepFrames(1);
    for (int x = 0; x < kBoardWidth; ++x) {
        ASSERT_EQ(getFallingColumnCount(x), 1) << "the first gems arrive on frame 9";
    }

    // Every column has the same gems in flight and in its stack on every frame until it fills.
    bool lockstep = true;
    bool filledWithPauseOff = false;
    // The flags gather what each check of the condition sees, so a mismatch on a single frame is
    // still remembered when the board is full. Column 0 is the yardstick for the others.
    ASSERT_TRUE(stepUntil([&] {
        for (int x = 1; x < kBoardWidth; ++x) {
            lockstep = lockstep && gNumGemsInColumn[x] == gNumGemsInColumn[0] &&
                       getFallingColumnCount(x) == getFallingColumnCount(0);
        }
        // Catches a moment when the board is already full but the button is still off, which the
        // check after the loop would miss.
        filledWithPauseOff = filledWithPauseOff || (gInitedBoardSprite && !pause->isEnabled());
        return gInitedBoardSprite;
    }));
    EXPECT_TRUE(lockstep);
    EXPECT_FALSE(filledWithPauseOff) << "the pause button comes on with the full board";
    EXPECT_TRUE(pause->isEnabled());
    for (int x = 0; x < kBoardWidth; ++x) {
        EXPECT_EQ(gNumGemsInColumn[x], kBoardHeight);
    }
    // Filling saved the run with its board.
    EXPECT_TRUE(GameData::getInstance()->isGameSaved());
    // The saved string must equal the live board written in the same form, not merely be present.
    EXPECT_EQ(GameData::getInstance()->getBoard(), getBoardString());
}

// The rows are given upper first. The size counts the 0s joined to the lower left cell, and the
// points are five times the size squared: 5 gems give 5 * 5 * 5 = 125. An empty praise means no
// picture and no praise sound.
struct GroupCase {
    const char* bottomRows[2];
    int size;
    int points;
    const char* praise;
};

class ClassicGroupTest : public ClassicTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ClassicGroupTest, ATapOnAGroupScoresItsSquareWithOnePopUpPerGem) {
    const GroupCase& group = GetParam();
    // The fixed top row has no 0s, so the group cannot grow beyond the two rows of the case.
    storeRun(boardOf({"1212121212", group.bottomRows[0], group.bottomRows[1]}), 0, 0);
    GameScene* layer = startClassic(true);
    ASSERT_TRUE(gInitedBoardSprite);

    tapCell(0, 0);
    EXPECT_EQ(gScore, group.points);
    EXPECT_EQ(text(layer->getScoreLabel()), std::to_string(group.points));
    // Each gem's pop-up shows its share of the score: a group of five sends up five pop-ups of 25,
    // together 125.
    EXPECT_EQ(popUps(), std::vector<std::string>(group.size, std::to_string(group.size * 5)));
    EXPECT_EQ(praiseShown(layer), group.praise);
    EXPECT_EQ(effectCount("sounds/syms.wav"), 1);
    EXPECT_EQ(effectCount("sounds/Good.wav"), group.praise[0] != '\0' ? 1 : 0);
    int removing = 0;
    for (int v : gBoard) {
        // An empty cell holds -1 and a gem on its way out holds a lower value, so this counts the
        // group alone and not the empty rows above.
        removing += v < -1 ? 1 : 0;
    }
    EXPECT_EQ(removing, group.size);

    // The pop-ups fly off one after another and are gone within their second and a half.
    driver.stepSeconds(0.1 * group.size + 1.05);
    EXPECT_TRUE(popUps().empty());
}

// One group without praise and one for each of the three pictures. In the last case the ten 0s of
// the bottom row join the one above its left end, which makes 11.
INSTANTIATE_TEST_SUITE_P(
    Groups, ClassicGroupTest,
    ::testing::Values(GroupCase{{"3434343434", "0034343434"}, 2, 20, ""},
                      GroupCase{{"3434343434", "0000034343"}, 5, 125, "text/beautiful.png"},
                      GroupCase{{"3434343434", "0000000003"}, 9, 405, "text/god.png"},
                      GroupCase{{"0343434343", "0000000000"}, 11, 605, "text/jingdai.png"}));

TEST_F(ClassicPlayTest, ASingleGemOrAnEmptyCellIgnoresTheTap) {
    storeRun(boardOf({"0101010101", "1010101010"}), 40, 0);
    startClassic(true);
    // A copy of the whole board, so that a change in any cell shows up, not only in the tapped
    // ones.
    const auto before = gBoard;
    // The gem at (3, 0) is a 0 with 1s on its left, on its right and above it; (3, 5) is above the
    // two filled rows.
    tapCell(3, 0);
    tapCell(3, 5);
    driver.tap(engine::Vec2(160, 20));  // below the board, on the banner strip
    EXPECT_EQ(gBoard, before);
    EXPECT_EQ(gScore, 40);
    EXPECT_EQ(effectCount("sounds/syms.wav"), 0);
}

TEST_F(ClassicPlayTest, TwoTapModeSelectsMovesTheSelectionAndRemovesOnTheSecondTap) {
    // The tap mode is set before the run starts. A first tap then only marks a group, and a tap
    // inside the marked group removes it.
    GameData::getInstance()->setSingleTap(false);
    storeRun(boardOf({"1.........", "1.........", "122......."}), 0, 0);
    startClassic(true);

    tapCell(0, 0);  // the three 1s of column 0
    EXPECT_EQ(gScore, 0);
    for (int y = 0; y < 3; ++y) {
        // Cells are indexed as x + kBoardWidth * y, so kBoardWidth * y walks up column 0.
        EXPECT_EQ(gBoardMarked[kBoardWidth * y], kGemMarked);
        EXPECT_TRUE(showsFrame(gBoardSprites[kBoardWidth * y].get(), gemFrame("syms/%ds.png", 1)));
        EXPECT_GT(gBoardSprites[kBoardWidth * y]->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(effectCount("sounds/bubbleStick.mp3"), 1);

    tapCell(1, 0);  // the pair of 2s
    for (int y = 0; y < 3; ++y) {
        // Moving the selection must undo everything the first one did: the mark, the picture, the
        // running action and any opacity that action left behind.
        engine::Sprite* gem = gBoardSprites[kBoardWidth * y].get();
        EXPECT_EQ(gBoardMarked[kBoardWidth * y], 0);
        EXPECT_TRUE(showsFrame(gem, gemFrame("syms/s%d.png", 1)));
        EXPECT_EQ(gem->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(gem->getOpacity(), 255);
    }
    EXPECT_EQ(gBoardMarked[1], kGemMarked);
    EXPECT_EQ(gBoardMarked[2], kGemMarked);
    EXPECT_EQ(gScore, 0);

    // The second tap lands on the other gem of the pair, showing that any gem of the marked group
    // will do. Two gems score 2 * 2 * 5 = 20.
    tapCell(2, 0);
    EXPECT_EQ(gScore, 20);
    EXPECT_EQ(gBoard[1], -2);
    EXPECT_EQ(gBoard[2], -2);
    EXPECT_EQ(gBoard[0], 1);
    // No mark may outlive the removal, neither in the removed cells nor elsewhere on the board.
    for (int marked : gBoardMarked) {
        EXPECT_EQ(marked, 0);
    }
}

TEST_F(ClassicPlayTest, SparksTakeTheTappedGemsColour) {
    storeRun(boardOf({"44........"}), 0, 0);
    GameScene* layer = startClassic(true);
    tapCell(1, 0);
    engine::ParticleSystem* sparks = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        // Keeps the first particle system found among the scene's children.
        sparks = sparks != nullptr ? sparks : dynamic_cast<engine::ParticleSystem*>(child);
    }
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getLocalZOrder(), 5);
    EXPECT_NEAR(sparks->getPosition().x, cellPoint(1, 0).x, 0.01);
    const engine::Color4F colour = sparks->getConfig().startColor;
    // The engine keeps colour parts between 0 and 1; times 255 they can be compared with byte
    // values, within half a step.
    EXPECT_NEAR(colour.r * 255, 16, 0.5);
    EXPECT_NEAR(colour.g * 255, 209, 0.5);
    EXPECT_NEAR(colour.b * 255, 248, 0.5);
    EXPECT_NEAR(colour.a, 1, 0.001);
}

TEST_F(ClassicPlayTest, AStillBoardLeavesTheFramesNothingToDoUntilTheNextTap) {
    game->drawEveryFrame(true);
    storeRun(boardOf({"1212121212", "0012121212"}), 0, 0);
    startClassic(true);
    engine::Director& director = engine::Director::getInstance();
    // An infinite wait means that nothing at all is scheduled, while 0 means that work is due now.
    auto still = [&] { return std::isinf(director.secondsUntilNextWork()); };
    ASSERT_TRUE(stepUntil(still, 600)) << "a settled board lets the screen sleep";
    tapCell(0, 0);
    EXPECT_EQ(director.secondsUntilNextWork(), 0) << "a tap wakes the board";
    ASSERT_TRUE(stepUntil(still, 600));
    EXPECT_EQ(gScore, 20);
    // The gems that stood on the removed pair, a 1 and a 2, must have dropped to the bottom row in
    // their own columns before the board went still again.
    EXPECT_EQ(getGemType(0, 0), 1) << "the gems above fell in before the rest";
    EXPECT_EQ(getGemType(1, 0), 2);
}

TEST_F(ClassicPlayTest, GemsAboveARemovedGroupFallAndEmptyColumnsCloseUp) {
    // Rows may be shorter than the board; cells not given stay empty, as do the dots. Here three
    // columns are in use, and removing the 0s empties the middle one.
    storeRun(boardOf({"2.3", "1.3", "003"}), 0, 0);
    startClassic(true);
    tapCell(0, 0);  // the two 0s: column 0 keeps its 1 and 2, column 1 empties
    ASSERT_TRUE(stepUntilSettled());
    EXPECT_EQ(gCurrentWidth, 2);
    EXPECT_EQ(getGemType(0, 0), 1);
    EXPECT_EQ(getGemType(0, 1), 2);
    EXPECT_EQ(getGemType(0, 2), -1);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(getGemType(1, y), 3) << "the 3s moved into column 1";
        // The sprites have to move along with the board's numbers: column 1 starts one gem size
        // from the left.
        EXPECT_EQ(gBoardSprites[1 + kBoardWidth * y]->getPosition(),
                  engine::Vec2(kGemSize, y * kGemSize));
    }
    EXPECT_EQ(getGemType(2, 0), -1);
    // The sum accepts any of the four landing sounds, since the test does not fix which one plays.
    EXPECT_GE(effectCount("sounds/tap-0.wav") + effectCount("sounds/tap-1.wav") +
                  effectCount("sounds/tap-2.wav") + effectCount("sounds/tap-3.wav"),
              1);
}

struct ScreenCase {
    float frameHeight;  // pixels of a 640-wide frame
    float scale;        // of the board
};

class ClassicScreenTest : public ClassicTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ClassicScreenTest, TheBoardFitsBetweenTheBarsAndTapsLandInTheCellsShown) {
    // The frame size is changed before the scene is made, so the scene is laid out for the new
    // window.
    engine::Director::getInstance().setFrameSize(engine::Size(640, GetParam().frameHeight));
    storeRun(boardOf({"0000000000", "1111111111"}), 0, 0);
    startClassic(true);
    EXPECT_FLOAT_EQ(gScale, GetParam().scale);
    // From the centre of the corner cell, half a gem (16 points) times the scale reaches the outer
    // edge of the board.
    const engine::Vec2 topRight = cellPoint(9, 9) + engine::Vec2(16, 16) * gScale;
    const float window = engine::Director::getInstance().getWinSize().height;
    // The board must leave 110 points free at the top and 65 at the bottom; the 0.01 allows for
    // rounding.
    EXPECT_LE(topRight.y, window - 110 + 0.01f);
    EXPECT_GE(cellPoint(0, 0).y - 16 * gScale, 65 - 0.01f);

    // A tap just inside the right edge of the top row's gems and one just inside the bottom
    // left corner both reach their cells.
    driver.tap(cellPoint(9, 1) + engine::Vec2(15, 15) * gScale);
    EXPECT_EQ(gScore, 500);
    driver.tap(cellPoint(0, 0) - engine::Vec2(15, 15) * gScale);
    EXPECT_EQ(gScore, 1000);
}

// On the 960-pixel screen the window is 480 points high, leaving 480 - 110 - 65 = 305 between the
// bars. Ten 32-point cells at 320 / 336 take about 304.8, so they just fit.
INSTANTIATE_TEST_SUITE_P(Screens, ClassicScreenTest,
                         // The board shrinks to keep its 336-point frame within the 320-point
                         // width (on a 2:3 screen that also fits it between the bars).
                         ::testing::Values(ScreenCase{960, 320.0f / 336},
                                           ScreenCase{1136, 320.0f / 336},
                                           ScreenCase{1280, 320.0f / 336}));

TEST_F(ClassicPlayTest, TheBestScoreIsKeptAtOnceAndBeatingItEarnsCoinsOncePerRun) {
    // A first best score ever earns nothing.
    storeRun(boardOf({"00.11.22.3"}), 0, 0);
    GameScene* layer = startClassic(true);
    tapCell(0, 0);
    EXPECT_EQ(GameData::getInstance()->getHighScore(), 20);
    EXPECT_EQ(text(layer->getHighScoreLabel()), "20");
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 10);
    EXPECT_EQ(effectCount("sounds/record-breaking.wav"), 0);

    // A later run beating a stored best gets five coins the first time only.
    driver.finish();
    driver.start();
    // Clearing the flag makes this run count as not yet rewarded. It starts at 10, so the pair's
    // 20 points bring it to 30, past the stored best of 20.
    engine::UserDefault::getInstance().setBoolForKey("newHighScoreAwarded", false);
    storeRun(boardOf({"00.11.22.3"}), 10, 0);
    layer = startClassic(true);
    tapCell(0, 0);
    EXPECT_EQ(gScore, 30);
    EXPECT_EQ(GameData::getInstance()->getHighScore(), 30);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 15);
    EXPECT_EQ(text(layer->getCoinCountLabel()), "/15");
    EXPECT_EQ(runningTimeline(), "NewHighScore");
    EXPECT_EQ(effectCount("sounds/record-breaking.wav"), 1);

    // The 1s are still in column 3, as no frames are stepped after the first tap. The best score
    // moves on to 50, but the coins stay at 15 and the sound is not heard again.
    tapCell(3, 0);
    EXPECT_EQ(GameData::getInstance()->getHighScore(), 50);
    EXPECT_EQ(GameData::getInstance()->getPropCount(), 15);
    EXPECT_EQ(effectCount("sounds/record-breaking.wav"), 1);
}

TEST_F(ClassicPlayTest, ReachingTheTargetPlaysItsBannerOnceAStage) {
    // The first stage asks for 1000 points: 985 + 20 = 1005 crosses that with the first tap, and
    // the next tap starts from above it.
    storeRun(boardOf({"00.11.22.3"}), 985, 0);
    startClassic(true);
    tapCell(0, 0);
    EXPECT_EQ(runningTimeline(), "FinisStage");
    EXPECT_EQ(effectCount("sounds/finish-stage.wav"), 1);
    EXPECT_TRUE(gIsFinishStageShown);
    // Gives the banner time to end, so the empty timeline name below shows that the second tap did
    // not start it again.
    driver.stepSeconds(2);
    tapCell(0, 0);  // the 1s, moved to the left edge as the empty columns closed
    EXPECT_EQ(gScore, 1025);
    EXPECT_EQ(runningTimeline(), "");
    EXPECT_EQ(effectCount("sounds/finish-stage.wav"), 1);
}

TEST_F(ClassicPlayTest, TheBackKeyPausesOnlyWhileThePauseButtonIsOn) {
    GameScene* layer = startClassic(true);
    // Gems begin to arrive on frame 9, so after 20 frames the filling is under way and the button
    // is still off.
    driver.stepFrames(20);
    driver.pressBack();
    EXPECT_EQ(pauseDialogs(layer), 0) << "no pause while the board fills";

    ASSERT_TRUE(stepUntil([] { return gInitedBoardSprite; }));
    driver.pressBack();
    EXPECT_EQ(pauseDialogs(layer), 1);
    // The back key leaves the same traces as a press of the button: one click sound and the
    // button's event.
    EXPECT_EQ(clicksHeard(), 1);
    EXPECT_EQ(eventNames().back(), "onPauseClicked");
    driver.pressBack();
    EXPECT_EQ(pauseDialogs(layer), 1) << "one pause dialog at a time";

    // The dialog over the board keeps taps from it.
    const auto before = gBoard;
    tapCell(0, 0);
    EXPECT_EQ(gBoard, before);
}

TEST_F(ClassicPlayTest, ThePauseButtonOpensThePauseDialogOverTheBoard) {
    storeRun(boardOf({"0011223344"}), 0, 0);
    GameScene* layer = startClassic(true);
    tapOn(findNamed(layer, "pauseButton"));
    ASSERT_EQ(pauseDialogs(layer), 1);
    for (engine::Node* child : layer->getChildren()) {
        if (dynamic_cast<PauseLayer*>(child) != nullptr) {
            EXPECT_EQ(child->getLocalZOrder(), GameScene::kDialogZOrder);
        }
    }
    // The exit button's caption is the "save" picture here, matching what leaving a classic run
    // does.
    auto* caption = findNamedAs<engine::Sprite>(layer, "exitCaption");
    EXPECT_TRUE(showsFrame(caption, "text/btn_save.png"));
    tapOn(findNamed(layer, "resume"));
    // The dialog's removal is checked one frame after the tap on resume. The tap on the board that
    // follows must then score again: two 0s give 20.
    driver.stepFrames(1);
    EXPECT_EQ(pauseDialogs(layer), 0);
    tapCell(0, 0);
    EXPECT_EQ(gScore, 20);
}

}  // namespace

/*
 * Keeps the classic board as flat arrays and moves it on one frame at a time. Cells of a tapped
 * group are set below −1; removeMarkedGems counts them up to −1 and turns the gems above them into
 * falling ones, which updateFallingGems lands on the stack again. Settled gems sit in gBoard and
 * gBoardSprites up to the height in gNumGemsInColumn, falling ones in gFallingGems, so a column's
 * full height is the sum of both. Code that changes cells must keep that count right and raise
 * gBoardChangedSinceEvaluation, or landing rows and findMove go wrong. save writes the board as
 * text and restoreBoard rebuilds it.
 */
#include "GameBoard.h"

#include <algorithm>
#include <bitset>
#include <cstdio>

#include "GameData.h"
#include "GameSound.h"
#include "TextFormat.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/UserDefault.h"

const char* const gGemNameFormat = "syms/s%d.png";
const char* const gGemSelectedNameFormat = "syms/%ds.png";

std::array<int, kNumTotalGems> gBoard;
std::array<engine::RefPtr<engine::Sprite>, kNumTotalGems> gBoardSprites;
// Nonzero marks a gem as selected in two-tap mode; a second tap on such a cell removes its group.
std::array<int, kNumTotalGems> gBoardMarked;
std::array<int, kBoardWidth> gNumGemsInColumn;
// Counted in calls of fillBoardStep, not in seconds.
std::array<int, kBoardWidth> gTimeSinceAddInColumn;
std::array<GemList, kBoardWidth> gFallingGems;
// Columns still in play, counted from the left. compactColumns lowers it for each column it
// closes, and setupBoard leaves it alone, so a new run has to set it back to kBoardWidth.
int gCurrentWidth = kBoardWidth;
bool gBoardChangedSinceEvaluation = true;
bool gPossibleMove = false;
// False while the board is still filling from above. Once true, no new gems are added, emptied
// columns may close, and save includes the board string.
bool gInitedBoardSprite = false;

int gScore = 0;
int gHighScore = 0;
int gCurrentStage = 0;
bool gIsGameOver = false;
engine::Node* gGameLayer = nullptr;

namespace {

// Row by row from the bottom left: column 3 of row 2 is cell 23.
int cell(int x, int y) {
    return x + kBoardWidth * y;
}

bool isOnBoard(int x, int y) {
    return x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight;
}

// A uniform 0 … count−1 from the seeded generator: values of the last, incomplete round of
// `count` are drawn again so that no colour is favoured.
int randomBelow(int count) {
    constexpr long long kRange = static_cast<long long>(engine::platform::kStandardRandomMax) + 1;
    // The largest multiple of count within the range. With a range of 32768 and count 5 it is
    // 32765, so 32765 to 32767 are redrawn; otherwise remainders 0 to 2 would come up slightly
    // more often.
    const long long limit = kRange - kRange % count;
    long long value;
    do {
        value = engine::platform::standardRandom();
    } while (value >= limit);
    return static_cast<int>(value % count);
}

// Takes rows rather than points, with fractions for a gem in mid-fall: row 2.5 is 80 points up. A
// missing picture is skipped, so the board still plays without it.
void placePicture(engine::Sprite* sprite, int x, float y) {
    if (sprite != nullptr) {
        sprite->setPosition(static_cast<float>(x * kGemSize), y * kGemSize);
    }
}

// Returns null when the picture cannot be made; callers store that null and the gem then exists
// without a picture.
engine::Sprite* addGemPicture(int colour, int x, float y) {
    engine::Sprite* sprite =
        engine::Sprite::createWithSpriteFrameName(formatted(gGemNameFormat, colour));
    if (sprite == nullptr) {
        return nullptr;
    }
    // Anchored at its lower left corner, so a cell's picture position is simply column and row
    // times kGemSize.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    placePicture(sprite, x, y);
    if (gGameLayer != nullptr) {
        gGameLayer->addChild(sprite);
    }
    return sprite;
}

void floodFill(int x, int y, CellList& group, int colour, std::bitset<kNumTotalGems>& inGroup) {
    if (!isOnBoard(x, y)) {
        return;
    }
    int i = cell(x, y);
    // The inGroup test ends the recursion: without it two neighbours of one colour would call each
    // other forever. Depth is bounded by the 100 cells.
    if (gBoard[i] != colour || inGroup[i]) {
        return;
    }
    inGroup[i] = true;
    group.push_back(i);
    floodFill(x + 1, y, group, colour, inGroup);
    floodFill(x - 1, y, group, colour, inGroup);
    floodFill(x, y + 1, group, colour, inGroup);
    floodFill(x, y - 1, group, colour, inGroup);
}

// Empties the column from fromRow up to the top. It leaves gNumGemsInColumn alone, so the caller
// must set the count to match.
void clearColumnCells(int x, int fromRow) {
    for (int r = fromRow; r < kBoardHeight; ++r) {
        gBoard[cell(x, r)] = -1;
        gBoardSprites[cell(x, r)].reset();
    }
}

// Gems of one column as they will lie once it has settled: the settled stack in row order
// without the cells under removal, then the falling gems lowest first.
std::vector<int> settledColumn(int x) {
    std::vector<int> colours;
    for (int r = 0; r < gNumGemsInColumn[x]; ++r) {
        int v = gBoard[cell(x, r)];
        if (v >= 0) {
            colours.push_back(v);
        }
    }
    // Sorted on a copy, because updateFallingGems reverses the real list on each call and its
    // order therefore says nothing about height.
    GemList falling = gFallingGems[x];
    std::stable_sort(falling.begin(), falling.end(),
                     [](const engine::RefPtr<Gem>& a, const engine::RefPtr<Gem>& b) {
                         return a->yPos < b->yPos;
                     });
    for (const engine::RefPtr<Gem>& gem : falling) {
        colours.push_back(gem->type);
    }
    return colours;
}

// A piece of the board string: "-1" … "4" in plain decimal, anything else is no gem.
int parseCell(const std::string& piece) {
    std::size_t start = !piece.empty() && piece[0] == '-' ? 1 : 0;
    // At most nine digits are read, so the sum below cannot overflow an int; a bare "-" or an
    // empty piece counts as no gem.
    if (piece.size() == start || piece.size() - start > 9) {
        return -1;
    }
    int value = 0;
    for (std::size_t k = start; k < piece.size(); ++k) {
        if (piece[k] < '0' || piece[k] > '9') {
            return -1;
        }
        value = value * 10 + (piece[k] - '0');
    }
    value = start == 1 ? -value : value;
    return value >= 0 && value < kNumGemColors ? value : -1;
}

}  // namespace

// Drops the board's references to its pictures but does not take them off gGameLayer. Scores,
// gCurrentWidth and gInitedBoardSprite are left as they are for the caller to set.
void setupBoard() {
    gBoard.fill(-1);
    for (auto& sprite : gBoardSprites) {
        sprite.reset();
    }
    gBoardMarked.fill(0);
    gNumGemsInColumn.fill(0);
    gTimeSinceAddInColumn.fill(0);
    for (GemList& list : gFallingGems) {
        // Swapping with an empty list also gives back the memory that clear() would keep.
        GemList().swap(list);
    }
    gBoardChangedSinceEvaluation = true;
    gPossibleMove = false;
}

// Score needed to finish a stage, counted from 0. The table ends at 20000 for stage 8 and the
// formula carries on from there: stage 9 gives 4000 * 9 − 12000 = 24000. Negative stages use the
// first entry.
int getStageTarget(int stage) {
    static const int kTargets[] = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000, 20000};
    if (stage <= 8) {
        return kTargets[std::max(stage, 0)];
    }
    return 4000 * stage - 12000;
}

int getIntArrayValue(const std::vector<int>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::logError("getIntArrayValue: index %d outside a list of %zu", index, list.size());
        return 0;
    }
    return list[static_cast<std::size_t>(index)];
}

int getFallingColumnCount(int column) {
    return static_cast<int>(gFallingGems[column].size());
}

// Appends to the group. Cells already in it count as visited, so they are neither added twice nor
// walked through again.
void findConnectedGems_(int x, int y, CellList& group, int colour) {
    std::bitset<kNumTotalGems> inGroup;
    for (int i : group) {
        if (i >= 0 && i < kNumTotalGems) {
            inGroup[i] = true;
        }
    }
    floodFill(x, y, group, colour, inGroup);
}

// The position must be on the board, as it is not checked here. An empty cell or one being removed
// leaves the group unchanged; a lone gem yields a group of one.
CellList& findConnectedGems(CellList& group, int x, int y) {
    int v = gBoard[cell(x, y)];
    if (v >= 0) {
        findConnectedGems_(x, y, group, v);
    }
    return group;
}

// Returns the group's size, which is 0 off the board or on an empty cell. In single-tap mode it
// merely counts, since the tap removes the group at once; in two-tap mode it also flags the cells
// and makes them blink.
int markConnectedGems(int x, int y) {
    if (!isOnBoard(x, y)) {
        return 0;
    }
    CellList group;
    findConnectedGems(group, x, y);
    if (group.size() >= 2 && !GameData::getInstance()->isSingleTap()) {
        for (int i : group) {
            gBoardMarked[i] = kGemMarked;
            engine::Sprite* sprite = gBoardSprites[i].get();
            if (sprite == nullptr) {
                continue;
            }
            sprite->setSpriteFrame(formatted(gGemSelectedNameFormat, gBoard[i]));
            // Runs until clearSelection stops it; one blink lasts 0.25 + 0.3 + 0.25 = 0.8 seconds.
            sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeIn::create(0.25f), engine::DelayTime::create(0.3f),
                engine::FadeOut::create(0.25f))));
        }
        GameSound::playEffect("sounds/bubbleStick.mp3");
    }
    return static_cast<int>(group.size());
}

void removeMarkedGems() {
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            int i = cell(x, y);
            if (gBoard[i] >= -1) {
                continue;
            }
            // One step nearer to −1 per call, so the starting value sets the delay: a cell at −2
            // is cleared on the next call, one at −3 on the call after that.
            gBoard[i] += 1;
            if (gBoard[i] < -1) {
                continue;
            }
            gNumGemsInColumn[x] -= 1;
            gBoardChangedSinceEvaluation = true;
            // Everything above the gap leaves the stack in this pass. For a column 3, −2, −2, 1
            // with count 4, row 1 clears (count 3), row 2 is cleared with it (count 2), and the
            // gem of row 3 starts falling (count 1), to land on row 1.
            for (int k = y + 1; k < kBoardHeight; ++k) {
                int above = cell(x, k);
                if (gBoard[above] < -1) {
                    gNumGemsInColumn[x] -= 1;
                    gBoard[above] = -1;
                } else if (gBoard[above] >= 0) {
                    // Built before the cell is cleared, since it takes its colour and picture from
                    // there.
                    gFallingGems[x].push_back(engine::RefPtr<Gem>(
                        Gem::create(gBoard[above], gBoardSprites[above].get(), k, 0, x)));
                    gBoard[above] = -1;
                    gBoardSprites[above].reset();
                    gNumGemsInColumn[x] -= 1;
                }
            }
        }
    }
}

// A gem lands when it reaches the height of its column's settled stack, which each landing raises
// by one, so the next gem of the same call already sees the new height.
void updateFallingGems() {
    bool landedThisFrame = false;
    for (int x = 0; x < kBoardWidth; ++x) {
        GemList& list = gFallingGems[x];
        std::reverse(list.begin(), list.end());
        // Walks from the back, so erasing entry k does not shift the entries still to be visited.
        for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
            Gem* gem = list[k].get();
            // Speed is in rows per call. From rest it becomes 0.0594, then about 0.118; the 0.99
            // damping makes it level off towards 5.94.
            gem->ySpeed = static_cast<float>(static_cast<double>(gem->ySpeed) + 0.06);
            gem->ySpeed = static_cast<float>(static_cast<double>(gem->ySpeed) * 0.99);
            gem->yPos = gem->yPos - gem->ySpeed;
            if (gem->yPos > static_cast<float>(gNumGemsInColumn[x])) {
                placePicture(gem->sprite.get(), x, gem->yPos);
                continue;
            }
            // The gem snaps to the first free row. That row is on the board because fillBoardStep
            // counts falling gems too and stops at kBoardHeight.
            int r = gNumGemsInColumn[x];
            gBoard[cell(x, r)] = gem->type;
            gBoardSprites[cell(x, r)] = gem->sprite;
            placePicture(gem->sprite.get(), x, static_cast<float>(r));
            gNumGemsInColumn[x] += 1;
            gBoardChangedSinceEvaluation = true;
            list.erase(list.begin() + k);
            // One landing sound per call, however many gems touch down together.
            if (!landedThisFrame) {
                landedThisFrame = true;
                GameSound::playEffect(formatted("sounds/tap-%d.wav", randomBelow(4)));
            }
        }
    }
}

void fillBoardStep() {
    for (int x = 0; x < kBoardWidth; ++x) {
        // Falling gems count towards the height, or a column would be given more gems than it can
        // hold.
        if (gNumGemsInColumn[x] + getFallingColumnCount(x) < kBoardHeight &&
            gTimeSinceAddInColumn[x] >= kTimeBetweenGemAdds) {
            int colour = randomBelow(kNumGemColors);
            // Row kBoardHeight lies just above the top row, so the gem drops in from outside.
            engine::Sprite* sprite = addGemPicture(colour, x, kBoardHeight);
            gFallingGems[x].push_back(
                engine::RefPtr<Gem>(Gem::create(colour, sprite, kBoardHeight, 0, x)));
            // Set to 1 by the increment below, so the next gem follows eight calls later. After
            // setupBoard the first gem comes on the ninth call.
            gTimeSinceAddInColumn[x] = 0;
        }
        gTimeSinceAddInColumn[x] += 1;
    }
}

bool checkBoardFilled() {
    if (gInitedBoardSprite || gNumGemsInColumn[0] != kBoardHeight) {
        return false;
    }
    // Set before saving, because save leaves the board string empty while this is false.
    gInitedBoardSprite = true;
    save();
    return true;
}

// Closes empty columns by moving those to their right one place left. Pictures of falling gems are
// not moved here; updateFallingGems places them by the list they are in.
void compactColumns() {
    int empty = 0;
    for (int x = 0; x < gCurrentWidth; ++x) {
        if (gNumGemsInColumn[x] + getFallingColumnCount(x) == 0) {
            ++empty;
        }
    }
    // One pass can miss a neighbour: if columns 2 and 3 are both empty, closing 2 moves 3 into its
    // place while j goes on to 3. As many passes as there were empty columns closes them all.
    for (int pass = 0; pass < empty; ++pass) {
        for (int j = 0; j < gCurrentWidth; ++j) {
            if (gNumGemsInColumn[j] + getFallingColumnCount(j) != 0) {
                continue;
            }
            for (int k = j + 1; k < gCurrentWidth; ++k) {
                for (int r = 0; r < gNumGemsInColumn[k]; ++r) {
                    gBoard[cell(k - 1, r)] = gBoard[cell(k, r)];
                    gBoardSprites[cell(k - 1, r)] = gBoardSprites[cell(k, r)];
                    placePicture(gBoardSprites[cell(k - 1, r)].get(), k - 1, static_cast<float>(r));
                }
                // The target column may have been taller, so its rows above the new height are
                // emptied.
                clearColumnCells(k - 1, gNumGemsInColumn[k]);
                gNumGemsInColumn[k - 1] = gNumGemsInColumn[k];
                gFallingGems[k - 1] = gFallingGems[k];
            }
            int rightmost = gCurrentWidth - 1;
            clearColumnCells(rightmost, 0);
            gNumGemsInColumn[rightmost] = 0;
            GemList().swap(gFallingGems[rightmost]);
            gBoardChangedSinceEvaluation = true;
            gCurrentWidth -= 1;
        }
    }
}

bool isBoardSettled() {
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            if (gBoard[cell(x, y)] < -1) {
                return false;
            }
        }
        if (!gFallingGems[x].empty()) {
            return false;
        }
    }
    return true;
}

int getGemType(int x, int y) {
    return isOnBoard(x, y) ? gBoard[cell(x, y)] : -1;
}

// Two equal neighbours make a move. Just the answer "no move" is kept: a found move leaves the
// changed flag raised, so the next call searches again.
bool findMove() {
    if (!gBoardChangedSinceEvaluation) {
        return gPossibleMove;
    }
    for (int y = 0; y < kBoardHeight; ++y) {
        for (int x = 0; x < kBoardWidth; ++x) {
            int v = gBoard[cell(x, y)];
            if (v < 0) {
                continue;
            }
            // The edge tests matter for x as well: in a flat array the cell before column 0 is the
            // last one of the row below.
            if ((x > 0 && gBoard[cell(x - 1, y)] == v) ||
                (x + 1 < kBoardWidth && gBoard[cell(x + 1, y)] == v) ||
                (y > 0 && gBoard[cell(x, y - 1)] == v) ||
                (y + 1 < kBoardHeight && gBoard[cell(x, y + 1)] == v)) {
                gPossibleMove = true;
                return true;
            }
        }
    }
    gBoardChangedSinceEvaluation = false;
    gPossibleMove = false;
    return false;
}

std::string getBoardString() {
    std::array<int, kNumTotalGems> settled;
    settled.fill(-1);
    for (int x = 0; x < kBoardWidth; ++x) {
        std::vector<int> colours = settledColumn(x);
        for (std::size_t r = 0; r < colours.size() && r < kBoardHeight; ++r) {
            settled[cell(x, static_cast<int>(r))] = colours[r];
        }
    }
    std::string text;
    // The longest piece, "-1,", has three characters.
    text.reserve(3 * kNumTotalGems);
    char piece[16];
    for (int i = 0; i < kNumTotalGems; ++i) {
        std::snprintf(piece, sizeof piece, "%d,", settled[i]);
        text += piece;
    }
    return text;
}

// The setters write without flushing, so a single flush at the end covers them all. The board is
// stored when it has been filled and the run is not over; otherwise an empty string takes its
// place.
void save() {
    GameData* data = GameData::getInstance();
    data->setScore(gScore);
    data->setHighScore(gHighScore);
    data->setStage(gCurrentStage);
    data->setBoard(gInitedBoardSprite && !gIsGameOver ? getBoardString() : std::string());
    data->setIsGameSaved(true);
    engine::UserDefault::getInstance().flush();
}

void restoreBoard(const std::string& board) {
    setupBoard();
    std::array<int, kNumTotalGems> pieces;
    pieces.fill(-1);
    std::size_t start = 0;
    // Stops after 100 pieces, so surplus text is ignored, and cells a short string does not reach
    // stay at −1.
    for (int i = 0; i < kNumTotalGems && start <= board.size(); ++i) {
        std::size_t comma = board.find(',', start);
        std::size_t end = comma == std::string::npos ? board.size() : comma;
        pieces[i] = parseCell(board.substr(start, end - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Stacked from row 0, so a gap left by a damaged string cannot leave gems hanging.
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            int v = pieces[cell(x, y)];
            if (v < 0) {
                continue;
            }
            // The count doubles as the next free row: pieces 2, −1, 3 in a column end up as 2 in
            // row 0 and 3 in row 1.
            int r = gNumGemsInColumn[x]++;
            gBoard[cell(x, r)] = v;
            gBoardSprites[cell(x, r)] = addGemPicture(v, x, static_cast<float>(r));
        }
    }
    // Marks the board as filled, so onUpdate skips fillBoardStep and its first compactColumns
    // closes columns that came back empty.
    gInitedBoardSprite = true;
}

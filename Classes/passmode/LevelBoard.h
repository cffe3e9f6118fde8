#pragma once

#include <array>
#include <vector>

#include "passmode/SlotItem.h"

namespace passmode {

// The rules of one level's 9 × 9 board, apart from the pieces on screen: which cells belong to
// the board and their marks, what lies in each cell and whether it is moving, the targets, the
// tap (flood fill, removal, power pieces, hits on neighbours) and the refill (segments, falls,
// diagonal slides, production). Every rule answers what happened as plain records; the level
// scene plays them as animations and tells the board when a movement has ended, and tests,
// tools and benchmarks drive the same rules without a scene. Column x from the left, row y from
// the bottom. Main thread only (random numbers come from the platform hooks).
constexpr int kBoardSize = 9;
constexpr int kBoardCells = kBoardSize * kBoardSize;
constexpr float kCellSize = 35;

// Cell marks of the map layer "start".
enum CellMark { kMarkNone = 0, kMarkProducer = 1, kMarkBottom = 2, kMarkExit = 3, kMarkTop = 6 };

enum class Motion { Resting, Falling, Sliding };

// What lies in a cell; type 0 is an empty cell.
struct BoardPiece {
    int type = 0;
    int state = 0;
    Motion motion = Motion::Resting;

    bool isEmpty() const { return type == 0; }
    bool isMoving() const { return motion != Motion::Resting; }
};

// Cells of a group, each as x + 9 × y, in the order they were found.
using CellList = std::vector<int>;

inline int cellCode(int x, int y) {
    return x + kBoardSize * y;
}

// What one removal did to a cell.
struct Removal {
    enum class Outcome {
        Skipped,   // nothing there, or the piece is moving
        Peeled,    // a layered block lost a layer and stays as `newType`
        Unlocked,  // a locked candy opened and stays
        Removed,   // the piece left the cell
    };
    int x = 0;
    int y = 0;
    int type = 0;  // the piece's type and state before the removal
    int state = 0;
    int value = 0;  // the score the piece is worth
    Outcome outcome = Outcome::Skipped;
    int newType = 0;
    // The target that counted this removal (its piece, or the lock marker, flies there), or −1.
    int targetIndex = -1;
};

// Fires a power piece that touches a tapped group. The blasts are rules of their own
// (`LevelBoardBlaster`); the tap hands each touching power piece to the one it is given, in the
// order of the neighbours.
class PowerPieceBlaster {
public:
    virtual ~PowerPieceBlaster() = default;
    // Whether the piece went off.
    virtual bool fire(int x, int y, int type) = 0;
};

struct TapOutcome {
    CellList group;                 // the whole flood fill, moving members too
    std::vector<Removal> removals;  // of the members that were removed, in group order
    int removedCount = 0;           // the group's size for the score and the power piece
    int groupScore = 0;             // n × n × 30
    int powerPiece = 0;             // the piece now in the tapped cell, 0 for none
    std::vector<Removal> hits;      // obstacles touching the group, hit in neighbour order
    int blastsFired = 0;            // touching power pieces that went off

    // A tap on fewer than two resting pieces of a kind is no move.
    bool isMove() const { return removedCount >= 2; }
};

// One movement the refill starts; the grid already shows the piece in its target cell.
struct PieceMove {
    enum class Kind {
        Fall,   // down its column from (fromX, fromY)
        Spawn,  // a new piece of `type` and `state` entering above the producer
        Slide,  // diagonally from (fromX, fromY)
    };
    Kind kind = Kind::Fall;
    int fromX = 0;
    int fromY = 0;  // for a spawn the row it starts in, above the board's top cell
    int toX = 0;
    int toY = 0;
    int type = 0;
    int state = 0;
    bool redirected = false;  // a fall already under way now ends lower
    bool wasSliding = false;  // a slide was stopped to make way for this fall
    int cellsToFall = 0;      // for a spawn, the cells it falls (B)
};

struct RefillPass {
    std::vector<Removal> fruitsCollected;  // at exit cells, before the segments ran
    std::vector<PieceMove> moves;
    // Nothing started: the board stays as it is until some movement ends.
    bool startedNothing() const { return moves.empty(); }
};

struct Landing {
    bool slidesOn = false;  // the piece goes on diagonally; `slide` says where
    PieceMove slide;
};

class LevelBoard {
public:
    LevelBoard();

    // Set-up. `clear` empties the grid (cells, marks, pieces); targets stay.
    void clear();
    bool isInside(int x, int y) const {
        return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
    }
    void setCellOn(int x, int y, bool on) { cellOn[cellCode(x, y)] = on; }
    bool isCellOn(int x, int y) const { return isInside(x, y) && cellOn[cellCode(x, y)]; }
    void setCellMark(int x, int y, int mark) { cellMark[cellCode(x, y)] = mark; }
    int getCellMark(int x, int y) const { return isInside(x, y) ? cellMark[cellCode(x, y)] : 0; }
    // The normal candy types the level produces, from its candy text.
    void setCandyTypes(std::vector<int> types) { candyTypes = std::move(types); }
    const std::vector<int>& getCandyTypes() const { return candyTypes; }
    // Stage type 2 lets refilled candies arrive asleep.
    void setStageType(int type) { stageType = type; }
    TargetList& getTargets() { return targets; }
    const TargetList& getTargets() const { return targets; }

    const BoardPiece& pieceAt(int x, int y) const { return pieces[cellCode(x, y)]; }
    bool hasPiece(int x, int y) const { return isInside(x, y) && !pieceAt(x, y).isEmpty(); }
    void placePiece(int x, int y, int type, int state);
    void setPieceType(int x, int y, int type, int state);
    void emptyCell(int x, int y) { pieces[cellCode(x, y)] = BoardPiece(); }

    // A random normal candy type of the level's, avoiding the types t with excluded[t − 1] set
    // (t 1 … 10) unless that leaves none. From the strong random source.
    int getRandomCandyType(const int* excluded) const;
    // The random candy for a cell at set-up: no third equal piece in a line with two neighbours.
    int randomFillType(int x, int y) const;

    // The tap.
    void findConnectedGems_(int x, int y, CellList& list, int type) const;
    // The neighbour cells holding pieces, above, right, below, left.
    CellList getAroundCells(int x, int y) const;
    // The pieces touching a group and not in it, each once, in the order they are met.
    CellList getBlockAroundCells(const CellList& group) const;
    static int removalValue(int type);
    // The power piece a group of `size` removed candies leaves, 0 for none.
    static int powerPieceForGroup(int size);
    // The one way a piece leaves the board or loses a layer; counts towards the targets.
    Removal removeCandy(int x, int y);
    // The tap on a normal candy at (x, y); `blaster` fires touching power pieces (none: they
    // are left alone). A tap that is no move changes nothing.
    TapOutcome tap(int x, int y, PowerPieceBlaster* blaster);
    int getRemovedCount() const { return removedCount; }

    // Power pieces and hints.
    // Whether a blast may act on (x, y): a resting piece on a board cell, of a type below 2000.
    // A piece still moving is no centre.
    bool isBlastCentre(int x, int y) const;
    // The power hint of every cell: the power piece the group of a candy there would make (0 for
    // none), or kKeepHint where the cell holds no centre and its piece keeps what it shows.
    static constexpr int kKeepHint = -1;
    std::array<int, kBoardCells> powerHints() const;
    // The cell (x + 9 × y) of the first candy, column by column from the bottom left, with a
    // neighbour of its type (locked and sleeping ones too): a move is left; −1 when none is.
    int findSolution() const;
    // New random colours for the plain candies, in place, by the set-up's rule against three in
    // a line; locked, sleeping and every other piece stay. Answers the cells recoloured.
    CellList shuffleCandys();

    // The refill.
    // A fruit resting on an exit cell leaves the board and counts; false when there is none.
    bool collectFruitAt(int x, int y, Removal& collected);
    RefillPass refillPass();
    // A fall or slide into (x, y) has ended.
    Landing land(int x, int y);
    // Whether something coming down column x can still reach the hole at (x, y).
    bool isReachableFromAbove(int x, int y) const;
    bool isStill() const;

    // The end of a move.
    // Every target met; true for a level without targets.
    bool allTargetsMet() const;
    // A plain resting candy next to a QKL blocker becomes a blocker: the first one found,
    // scanning columns from the left and rows from the bottom, each blocker's neighbours above,
    // right, below, left. The cell taken (x + 9 × y), or −1 when no blocker has such a
    // neighbour.
    int spreadQkl();

private:
    bool refillSegment(int x, int top, int bottom, std::vector<PieceMove>& moves);
    bool startSlideIntoUnreachableHole(std::vector<PieceMove>& moves);
    PieceMove movePiece(int fromX, int fromY, int toX, int toY, Motion motion);
    bool canSlideDownInto(int x, int y) const;
    int firstTargetOfType(int type) const;

    std::array<BoardPiece, kBoardCells> pieces;
    std::array<bool, kBoardCells> cellOn{};
    std::array<int, kBoardCells> cellMark{};
    std::vector<int> candyTypes;
    int stageType = 1;
    TargetList targets;
    int removedCount = 0;
};

}  // namespace passmode

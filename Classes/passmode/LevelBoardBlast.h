#pragma once

#include <vector>

#include "passmode/LevelBoard.h"

namespace passmode {

// One power piece going off: where its strokes run, what it is worth and how it sounds. The
// pieces it removed are in the chain's removal list.
struct Blast {
    enum class Kind {
        Column,        // a thunder piece: its column
        RowAndColumn,  // a bomb piece touching a group: its row and its column
        Cross,         // a colour piece: three columns and three rows
        Square,        // a bomb of the end-of-level bonus: the 3 × 3 square around it
    };
    Kind kind = Kind::Column;
    int x = 0;
    int y = 0;
    int type = 0;   // the piece that went off, for the score pop-up's colour
    int value = 0;  // 1000, 1500 or 2000
    std::vector<int> strokeColumns;
    std::vector<int> strokeRows;
    bool burst = false;  // the bomb's particle at its cell
    const char* sound = "";
};

// What a chain of blasts did, in the order it happened.
struct BlastOutcome {
    // Every piece the blasts removed or wore down (their centres too); each is worth its
    // value, shown at its cell.
    std::vector<Removal> removals;
    // In the order they ended: a blast set off by another ends before it.
    std::vector<Blast> blasts;

    bool fired() const { return !blasts.empty(); }
    // What the chain adds to the score: each blast's value and each removal's.
    int score() const;
};

// The blasts of the power pieces over a board: each removes its own piece first and then every
// piece in its reach through `LevelBoard::removeCandy`; a power piece caught in the reach goes
// off in turn. A moving piece is never a centre, so a chain fires each piece at most once and
// ends. Keeps what it did, over every blast it was asked for, until taken. Given to
// `LevelBoard::tap` it fires the power pieces touching the tapped group.
class LevelBoardBlaster : public PowerPieceBlaster {
public:
    explicit LevelBoardBlaster(LevelBoard& board) : board(board) {}

    // By the piece's type: thunder `popS`, bomb `popHS`, colour `popCS`.
    bool fire(int x, int y, int type) override;
    // Each answers whether the piece at (x, y) went off (false when it is no centre).
    bool popS(int x, int y);
    bool popHS(int x, int y);
    bool popCS(int x, int y);
    bool popBZ(int x, int y);

    const BlastOutcome& getOutcome() const { return outcome; }

private:
    bool goOff(Blast::Kind kind, int x, int y);
    // Every cell of a line, the one where it crosses the centre's row or column counting as the
    // centre.
    void strikeColumn(int column, int centreRow);
    void strikeRow(int row, int centreColumn);
    // One cell in the reach of a blast centred at (cx, cy).
    void popChain(int cx, int cy, int x, int y);
    void removeShown(int x, int y);
    // Holds a piece a blast acts on (not a fruit, cake or generic piece).
    bool isSwept(int x, int y) const;

    LevelBoard& board;
    BlastOutcome outcome;
};

}  // namespace passmode

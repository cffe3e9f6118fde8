/*
 * Fills the holes in the board with falling, new and sliding pieces. `refillPass` first collects
 * fruits at the exits, then runs `refillSegment` over the columns, and only if nothing started
 * there does it look for one diagonal slide. `land` ends a movement, or turns it into a further
 * slide. Since `movePiece` updates the grid at once, later steps of the same pass see the source
 * cell as free and the target as taken.
 */
#include "engine/platform/Platform.h"
#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

namespace passmode {

namespace {

bool isTopMark(int mark) {
    return mark == kMarkProducer || mark == kMarkTop;
}

bool isBottomMark(int mark) {
    return mark == kMarkBottom || mark == kMarkExit;
}

// About one new piece in five arrives asleep on a sleepy stage.
constexpr double kSleepingThreshold = 0.8;
constexpr int kSleepyStageType = 2;
// One zero for each slot `getRandomCandyType` may read. Refilled candies are drawn without the
// set-up's rule, so they can line up in threes.
constexpr int kNoExclusions[10] = {};

}  // namespace

bool LevelBoard::collectFruitAt(int x, int y, Removal& collected) {
    if (!hasPiece(x, y) || getCellMark(x, y) != kMarkExit) {
        return false;
    }
    const BoardPiece& piece = pieceAt(x, y);
    // A fruit still on its way into the exit is left for a later pass.
    if (!isFruitType(piece.type) || piece.isMoving()) {
        return false;
    }
    collected = removeCandy(x, y);
    return true;
}

// Walks up from the hole until a producer answers true. A bottom mark, which closes the segment
// above, or a piece that cannot move answers false, and so does reaching the board's top. With a
// producer in row 8, a hole in row 3 is reachable past a movable piece in row 5 but not past a
// fixed one. The piece is tested before the mark, so a fixed piece on the producer blocks it too.
bool LevelBoard::isReachableFromAbove(int x, int y) const {
    if (getCellMark(x, y) == kMarkProducer) {
        return true;
    }
    for (int row = y + 1; row < kBoardSize; ++row) {
        if (isBottomMark(getCellMark(x, row))) {
            return false;
        }
        const BoardPiece& piece = pieceAt(x, row);
        if (!piece.isEmpty() && !candyCanMove(piece.type, piece.state)) {
            return false;
        }
        if (getCellMark(x, row) == kMarkProducer) {
            return true;
        }
    }
    return false;
}

PieceMove LevelBoard::movePiece(int fromX, int fromY, int toX, int toY, Motion motion) {
    PieceMove move;
    // A copy, because `emptyCell` clears the source before the target is written. Both flags below
    // need the old motion, so they are set before it is overwritten.
    BoardPiece piece = pieceAt(fromX, fromY);
    move.kind = motion == Motion::Sliding ? PieceMove::Kind::Slide : PieceMove::Kind::Fall;
    move.fromX = fromX;
    move.fromY = fromY;
    move.toX = toX;
    move.toY = toY;
    move.type = piece.type;
    move.state = piece.state;
    move.redirected = motion == Motion::Falling && piece.motion == Motion::Falling;
    move.wasSliding = motion == Motion::Falling && piece.motion == Motion::Sliding;
    piece.motion = motion;
    emptyCell(fromX, fromY);
    pieces[cellCode(toX, toY)] = piece;
    return move;
}

bool LevelBoard::refillSegment(int x, int top, int bottom, std::vector<PieceMove>& moves) {
    if (top < bottom) {
        return false;
    }
    bool started = false;
    int produced = 0;
    // Goes from the bottom up so that a cell emptied by one fall is filled later in the same loop.
    // With holes in rows 0 and 1, row 2 falls to 0, row 3 to 1 and so on.
    for (int i = bottom; i <= top; ++i) {
        if (!isCellOn(x, i) || hasPiece(x, i)) {
            continue;
        }
        int j = i + 1;
        // Cells that are off the board hold no piece, so the search passes over gaps in the
        // column.
        while (j <= top && !hasPiece(x, j)) {
            ++j;
        }
        if (j <= top) {
            const BoardPiece& above = pieceAt(x, j);
            // A fixed piece cuts the hole off from everything above it; only a slide from the side
            // can fill it.
            if (!candyCanMove(above.type, above.state)) {
                continue;
            }
            moves.push_back(movePiece(x, j, x, i, Motion::Falling));
            started = true;
            if (moves.back().redirected) {
                // The rows above wait for the next pass, when this fall has been re-aimed.
                return true;
            }
            continue;
        }
        // Without a producer at the top the hole stays open.
        if (getCellMark(x, top) != kMarkProducer) {
            continue;
        }
        PieceMove spawn;
        spawn.kind = PieceMove::Kind::Spawn;
        spawn.type = getRandomCandyType(kNoExclusions);
        // Other stage types stop at the first test and draw no random number here.
        bool asleep = stageType == kSleepyStageType &&
                      engine::platform::standardRandom() / 2147483648.0 > kSleepingThreshold;
        spawn.state = asleep ? kStateSleeping : kStatePlain;
        spawn.fromX = spawn.toX = x;
        // Each new piece starts one row above the one before. With the top in row 8 and holes in
        // rows 7 and 8, the first falls from 9 to 7 and the second from 10 to 8, two cells each,
        // so they stay one row apart.
        spawn.fromY = produced + top + 1;
        spawn.toY = i;
        spawn.cellsToFall = produced + top - i + 1;
        pieces[cellCode(x, i)] = BoardPiece{spawn.type, spawn.state, Motion::Falling};
        moves.push_back(spawn);
        ++produced;
        started = true;
    }
    return started;
}

bool LevelBoard::startSlideIntoUnreachableHole(std::vector<PieceMove>& moves) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (!isCellOn(x, y) || hasPiece(x, y) || getCellMark(x, y) == kMarkProducer ||
                isReachableFromAbove(x, y)) {
                continue;
            }
            for (int fromX : {x + 1, x - 1}) {
                // For y = 8 this is row 9, which `isCellOn` rejects before `pieceAt` could read
                // outside the array.
                int fromY = y + 1;
                if (!isCellOn(fromX, fromY) || !hasPiece(fromX, fromY)) {
                    continue;
                }
                const BoardPiece& piece = pieceAt(fromX, fromY);
                // A piece on a bottom or exit cell has reached its segment's end and does not
                // slide on.
                if (candyCanMove(piece.type, piece.state) &&
                    !isBottomMark(getCellMark(fromX, fromY)) && !piece.isMoving()) {
                    moves.push_back(movePiece(fromX, fromY, x, y, Motion::Sliding));
                    return true;
                }
            }
        }
    }
    return false;
}

RefillPass LevelBoard::refillPass() {
    RefillPass pass;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            Removal collected;
            // Runs before the segments so that an exit cell emptied here can be refilled in this
            // same pass.
            if (collectFruitAt(x, y, collected)) {
                pass.fruitsCollected.push_back(collected);
            }
        }
    }
    for (int x = 0; x < kBoardSize; ++x) {
        int top = -1;
        int bottom = -1;
        bool ranSegment = false;
        for (int y = 0; y < kBoardSize; ++y) {
            int mark = getCellMark(x, y);
            if (isTopMark(mark)) {
                top = y;
            } else if (isBottomMark(mark)) {
                bottom = y;
            }
            // A column can hold several segments: bottoms in rows 0 and 5 with tops in rows 4 and
            // 8 run as 0–4 and 5–8. Resetting both keeps one segment's marks out of the next.
            if (top >= 0 && bottom >= 0) {
                refillSegment(x, top, bottom, pass.moves);
                ranSegment = true;
                top = bottom = -1;
            }
        }
        if (ranSegment) {
            continue;
        }
        // Without a complete pair of marks the column runs as one segment from its lowest to its
        // highest board cell.
        int highest = -1;
        int lowest = -1;
        for (int y = 0; y < kBoardSize; ++y) {
            if (isCellOn(x, y)) {
                lowest = lowest < 0 ? y : lowest;
                highest = y;
            }
        }
        if (highest >= 0) {
            refillSegment(x, highest, lowest, pass.moves);
        }
    }
    // A slide waits until no column has a fall or a new piece to start, and then only one starts
    // per pass.
    if (pass.moves.empty()) {
        startSlideIntoUnreachableHole(pass.moves);
    }
    return pass;
}

bool LevelBoard::canSlideDownInto(int x, int y) const {
    return isCellOn(x, y) && !hasPiece(x, y) && getCellMark(x, y) != kMarkProducer &&
           !isReachableFromAbove(x, y);
}

Landing LevelBoard::land(int x, int y) {
    Landing landing;
    if (!hasPiece(x, y)) {
        return landing;
    }
    if (!isBottomMark(getCellMark(x, y)) && y > 0) {
        // The left side goes first, so a piece landing at (4, 3) tries (3, 2) and then (5, 2).
        // Columns −1 and 9 fail in `isCellOn`.
        for (int toX : {x - 1, x + 1}) {
            if (canSlideDownInto(toX, y - 1)) {
                landing.slidesOn = true;
                // The piece never comes to rest in between, so `isStill` stays false until the
                // slide has landed too.
                landing.slide = movePiece(x, y, toX, y - 1, Motion::Sliding);
                return landing;
            }
        }
    }
    pieces[cellCode(x, y)].motion = Motion::Resting;
    return landing;
}

}  // namespace passmode

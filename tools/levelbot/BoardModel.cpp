/*
 * Gives a player a snapshot to think with: the tappable groups of a board, and a private copy on
 * which a tap can be tried out. The copy is then run forward to rest without any scene or clock.
 * The functions keep no state between calls.
 */
#include "tools/levelbot/BoardModel.h"

#include <array>

#include "passmode/CandyTypes.h"

namespace levelbot {

namespace {

constexpr int kSettlePasses = 200;

}  // namespace

std::vector<Group> listGroups(const passmode::LevelBoard& board) {
    std::vector<Group> groups;
    std::array<bool, passmode::kBoardCells> seen{};
    for (int x = 0; x < passmode::kBoardSize; ++x) {
        for (int y = 0; y < passmode::kBoardSize; ++y) {
            const passmode::BoardPiece& piece = board.pieceAt(x, y);
            // Cells already in a group are skipped, so a group is reported once, from the first of
            // its cells that the scan meets.
            if (seen[passmode::cellCode(x, y)] || !passmode::isNormalCandyType(piece.type) ||
                piece.isMoving() || !board.isCellOn(x, y)) {
                continue;
            }
            Group group{x, y, piece.type, {}};
            board.findConnectedGems_(x, y, group.cells, piece.type);
            // Single candies are marked too, though they are dropped below.
            for (int cell : group.cells) {
                seen[cell] = true;
            }
            if (group.cells.size() >= 2) {
                groups.push_back(std::move(group));
            }
        }
    }
    return groups;
}

passmode::LevelBoard copyBoard(const passmode::LevelBoard& board) {
    passmode::LevelBoard copy = board;
    passmode::TargetList own;
    for (const auto& target : board.getTargets()) {
        engine::RefPtr<passmode::SlotItem> item(
            new passmode::SlotItem(target->type, target->required));
        // The RefPtr keeps its own reference, so the one that came with new is given back.
        item->release();
        item->collected = target->collected;
        own.push_back(item);
    }
    copy.getTargets() = own;
    return copy;
}

void settleBoard(passmode::LevelBoard& board) {
    // The cap ends the loop even if a board never comes to rest.
    for (int pass = 0; pass < kSettlePasses; ++pass) {
        board.refillPass();
        bool landed = false;
        for (int x = 0; x < passmode::kBoardSize; ++x) {
            for (int y = 0; y < passmode::kBoardSize; ++y) {
                if (!board.pieceAt(x, y).isMoving()) {
                    continue;
                }
                landed = true;
                passmode::Landing landing = board.land(x, y);
                passmode::Removal fruit;
                if (!landing.slidesOn) {
                    board.collectFruitAt(x, y, fruit);
                }
            }
        }
        if (!landed && board.isStill()) {
            return;
        }
    }
}

}  // namespace levelbot

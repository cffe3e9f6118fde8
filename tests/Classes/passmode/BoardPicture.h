#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "passmode/CandyTypes.h"
#include "passmode/LevelBoard.h"

// Level boards drawn as text, nine characters a row, top row first:
//   '1' … '6' a candy, 'a' … 'f' a locked candy, 's' a sleeping candy of type 1,
//   'T' thunder, 'O' bomb, 'W' colour piece, 'K' 'L' 'M' layered block of 1, 2, 3 layers,
//   'R' 'S' bread of 1 and 3 layers, 'Q' QKL blocker, 'F' fruit 1101, 'C' cake, 'D' donut,
//   '.' an empty board cell, ' ' a cell off the board.
// Marks are drawn the same way: 'P' producer, 'B' bottom, 'E' exit, 'X' top, anything else none.
inline int pieceTypeOf(char c, int& state) {
    state = passmode::kStatePlain;
    if (c >= '1' && c <= '6') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        state = passmode::kStateLocked;
        return c - 'a' + 1;
    }
    switch (c) {
        case 's':
            state = passmode::kStateSleeping;
            return 1;
        case 'T':
            return passmode::kThunderPiece;
        case 'O':
            return passmode::kBombPiece;
        case 'W':
            return passmode::kColourPiece;
        case 'K':
            return passmode::kBlockOneLayer;
        case 'L':
            return passmode::kBlockTwoLayers;
        case 'M':
            return passmode::kBlockThreeLayers;
        case 'R':
            return passmode::kBreadOneLayer;
        case 'S':
            return passmode::kBreadThreeLayers;
        case 'Q':
            return passmode::kQklBlocker;
        case 'F':
            return passmode::kFruitFirst;
        case 'C':
            return passmode::kCake;
        case 'D':
            return passmode::kDonut;
        default:
            return 0;
    }
}

inline void drawBoard(passmode::LevelBoard& board,
                      std::initializer_list<const char*> rowsTopFirst) {
    board.clear();
    int y = passmode::kBoardSize - 1;
    for (const char* row : rowsTopFirst) {
        std::string line(row);
        line.resize(passmode::kBoardSize, ' ');
        for (int x = 0; x < passmode::kBoardSize; ++x) {
            board.setCellOn(x, y, line[x] != ' ');
            int state = 0;
            if (int type = pieceTypeOf(line[x], state)) {
                board.placePiece(x, y, type, state);
            }
        }
        --y;
    }
}

inline void drawMarks(passmode::LevelBoard& board,
                      std::initializer_list<const char*> rowsTopFirst) {
    int y = passmode::kBoardSize - 1;
    for (const char* row : rowsTopFirst) {
        std::string line(row);
        line.resize(passmode::kBoardSize, ' ');
        for (int x = 0; x < passmode::kBoardSize; ++x) {
            const int marks[] = {passmode::kMarkProducer, passmode::kMarkBottom,
                                 passmode::kMarkExit, passmode::kMarkTop};
            std::size_t found = std::string("PBEX").find(line[x]);
            board.setCellMark(x, y, found == std::string::npos ? 0 : marks[found]);
        }
        --y;
    }
}

// The board's pieces in the same drawing; moving pieces are drawn as '*'.
inline std::vector<std::string> pictureOf(const passmode::LevelBoard& board) {
    std::vector<std::string> rows;
    const std::string symbols = "123456abcdefsTOWKLMRSQFCD";
    for (int y = passmode::kBoardSize - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < passmode::kBoardSize; ++x) {
            char c = board.isCellOn(x, y) ? '.' : ' ';
            if (board.hasPiece(x, y)) {
                const passmode::BoardPiece& piece = board.pieceAt(x, y);
                c = '?';
                for (char s : symbols) {
                    int state = 0;
                    if (pieceTypeOf(s, state) == piece.type && state == piece.state) {
                        c = s;
                        break;
                    }
                }
                c = piece.isMoving() ? '*' : c;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// A board test: random numbers come from lists the test fills (then count up).
class LevelBoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::platform::Hooks hooks;
        hooks.strongRandom = [this] { return next(strongRandoms, strongIndex); };
        hooks.standardRandom = [this] {
            return static_cast<int>(next(standardRandoms, standardIndex));
        };
        engine::platform::setHooks(hooks);
        board.setCandyTypes({1, 2, 3, 4});
    }
    void TearDown() override { engine::platform::resetHooks(); }

    // Lands every moving piece, pass after pass, until the board is still (at most `passes`).
    void settle(int passes = 200) {
        for (int pass = 0; pass < passes; ++pass) {
            board.refillPass();
            bool landed = false;
            for (int x = 0; x < passmode::kBoardSize; ++x) {
                for (int y = 0; y < passmode::kBoardSize; ++y) {
                    if (board.hasPiece(x, y) && board.pieceAt(x, y).isMoving()) {
                        board.land(x, y);
                        landed = true;
                    }
                }
            }
            if (!landed && board.isStill()) {
                return;
            }
        }
    }

    passmode::LevelBoard board;
    std::vector<std::uint32_t> strongRandoms;
    std::vector<std::uint32_t> standardRandoms;

private:
    std::uint32_t next(const std::vector<std::uint32_t>& list, std::size_t& index) {
        if (index < list.size()) {
            return list[index++];
        }
        return counter++;
    }
    std::size_t strongIndex = 0;
    std::size_t standardIndex = 0;
    std::uint32_t counter = 0;
};

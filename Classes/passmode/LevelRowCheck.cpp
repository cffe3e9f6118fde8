/*
 * Checks one level's table row, first on its own and then its targets against the census of pieces
 * taken from the map. Findings are appended to the caller's list and checking goes on, so one pass
 * can report several problems. The flag on each problem tells whether it blocks play: a missing
 * row, a missing required number or unusable candy text does, while doubtful values and targets do
 * not. checkLevelRow accepts a null row, but checkLevelTargets needs a real one, so a caller has
 * to rule out null in between.
 */
#include <cstdio>

#include "passmode/LevelCheckRules.h"
#include "passmode/LevelItem.h"
#include "passmode/LevelMapTiles.h"
#include "passmode/LevelNumbers.h"
#include "passmode/LevelTable.h"

namespace passmode {

namespace {

void add(LevelProblems& problems, int level, const char* field, std::string message,
         bool blocksPlay) {
    problems.push_back({LevelTable::kFileName, level, field, std::move(message), blocksPlay});
}

std::string number(int value) {
    return std::to_string(value);
}

void checkRequiredNumbers(const LevelItem& row, int level, LevelProblems& problems) {
    for (LevelItem::Field field : {LevelItem::kStageId, LevelItem::kMove, LevelItem::kOneStar,
                                   LevelItem::kTwoStar, LevelItem::kThreeStar}) {
        if ((row.missingFields & field) != 0) {
            add(problems, level, levelFieldName(field), "missing", true);
        }
    }
    // An absent number is stored as 0, so the comparison is skipped for a missing id; otherwise
    // the same gap would be reported twice.
    if ((row.missingFields & LevelItem::kStageId) == 0 && row.stageid != level) {
        // Best scores and lives are keyed by the stage id, the map by the row's position.
        add(problems, level, "stageid", number(row.stageid) + " differs from the row's position",
            false);
    }
}

void checkPlayableNumbers(const LevelItem& row, int level, LevelProblems& problems) {
    if ((row.missingFields & LevelItem::kMove) == 0 && row.move < 1) {
        add(problems, level, "move", number(row.move) + " moves leave nothing to play", false);
    }
    unsigned stars = LevelItem::kOneStar | LevelItem::kTwoStar | LevelItem::kThreeStar;
    // One missing star score skips the order test, since its stored 0 would fail it as well. Equal
    // scores fail too: 100, 100, 300 is reported.
    if ((row.missingFields & stars) == 0 &&
        !(0 < row.onestar && row.onestar < row.twostar && row.twostar < row.threestar)) {
        add(problems, level, "onestar",
            "star scores " + number(row.onestar) + ", " + number(row.twostar) + ", " +
                number(row.threestar) + " do not ascend from above 0",
            false);
    }
}

void checkCandyText(const LevelItem& row, int level, LevelProblems& problems) {
    std::vector<int> types = readLevelNumberList(row.candyText);
    // The list is empty only for null text. An empty item reads as 0 and is reported below as a
    // wrong type, and past this return candyText is not null, which building the std::string from
    // it needs.
    if (types.empty()) {
        add(problems, level, "candy", "missing: the board has no candy to fill with", true);
        return;
    }
    for (int type : types) {
        if (!piecetypes::isCandy(type)) {
            add(problems, level, "candy",
                "\"" + std::string(row.candyText) + "\" holds " + number(type) +
                    ", not a candy type 1 to 6",
                true);
            // The message quotes the whole text, so the first wrong type is enough.
            return;
        }
    }
}

bool levelProduces(const LevelItem& row, int type) {
    for (int candy : readLevelNumberList(row.candyText)) {
        if (candy == type) {
            return true;
        }
    }
    return false;
}

// How many pieces the map offers towards a target, or -1 when it does not limit them.
int available(int type, const LevelItem& row, const MapCensus& census) {
    if (type == piecetypes::kLockMarker) {
        return census.locks;
    }
    if (type == piecetypes::kBlockOneLayer) {
        return census.obstacles;
    }
    // These pieces have to lie on the map from the start as far as this count goes, so a type
    // absent from the census offers 0.
    if (piecetypes::isFruit(type) || type == piecetypes::kCake || type == piecetypes::kDonut) {
        auto found = census.pieces.find(type);
        return found == census.pieces.end() ? 0 : found->second;
    }
    if (piecetypes::isCandy(type)) {
        // A candy listed in the row has no limit, because the board is filled from that list; an
        // unlisted one counts as 0, even if the map presets some.
        return levelProduces(row, type) ? -1 : 0;
    }
    // Types 1001 to 1003 end up here: neither the map census nor the candy list limits them.
    return -1;
}

}  // namespace

void checkLevelRow(const LevelItem* row, int level, LevelProblems& problems) {
    if (row == nullptr) {
        add(problems, level, "row", "the table has no row for this level", true);
        return;
    }
    checkRequiredNumbers(*row, level, problems);
    checkPlayableNumbers(*row, level, problems);
    checkCandyText(*row, level, problems);
}

void checkLevelTargets(const LevelItem& row, const MapCensus& census, int level,
                       LevelProblems& problems) {
    std::vector<int> numbers = readLevelNumberList(row.targetText);
    // "1,30,2" gives three numbers and is reported. Null target text gives an empty list, whose
    // even size keeps the null pointer away from std::string.
    if (numbers.size() % 2 != 0) {
        add(problems, level, "target",
            "\"" + std::string(row.targetText) + "\" ends in a type without a count", false);
    }
    // Comparing i + 1 leaves out a trailing type without a count, and avoids size() - 1, which
    // would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        int type = numbers[i];
        int count = numbers[i + 1];
        std::string pair = number(type) + "," + number(count);
        if (!piecetypes::isCountableTarget(type)) {
            add(problems, level, "target",
                pair + ": no piece ever counts towards type " + number(type), false);
            continue;
        }
        int offered = available(type, row, census);
        // The counts of these two targets are filled in from the map, so the number written in the
        // row is not judged, just whether the map has such pieces at all.
        bool countFromMap = type == piecetypes::kLockMarker || type == piecetypes::kBlockOneLayer;
        if (offered == 0) {
            add(problems, level, "target", pair + ": the level has no piece of that type", false);
        } else if (!countFromMap && count < 1) {
            add(problems, level, "target", pair + ": the count must be at least 1", false);
        } else if (!countFromMap && offered > 0 && count > offered) {
            // With 3 fruits of type 1101 on the map, the target "1101,5" lands here. An offer of
            // -1 means no limit and is skipped by the test for offered > 0.
            add(problems, level, "target",
                pair + ": the map holds only " + number(offered) + " of them", false);
        }
    }
}

std::string levelMapFile(int level) {
    // The longest int takes 11 characters, which makes 27 with the path, the extension and the
    // terminator, so the name fits.
    char name[40];
    std::snprintf(name, sizeof name, "share/map/m%d.tmx", level);
    return name;
}

}  // namespace passmode

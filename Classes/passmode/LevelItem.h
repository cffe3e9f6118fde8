#pragma once

namespace passmode {

// One row of the level table. The two texts point into the parsed table, which lives as long as
// the table does; they are null when the row has no such element.
struct LevelItem {
    // The required numbers, as bits of `missingFields` when the row lacks them.
    enum Field : unsigned {
        kStageId = 1u << 0,
        kMove = 1u << 1,
        kOneStar = 1u << 2,
        kTwoStar = 1u << 3,
        kThreeStar = 1u << 4,
    };

    int stageid = 0;
    int move = 0;
    int onestar = 0;
    int twostar = 0;
    int threestar = 0;
    const char* targetText = nullptr;
    const char* candyText = nullptr;
    int stageType = 1;
    // A row that lacks a required number reads it as 0 and cannot be played.
    unsigned missingFields = 0;

    // 3, 2, 1 or 0 for a best score, the thresholds tried from three stars down.
    int starsForScore(int best) const;
};

// The element name of a required field bit, for error lines.
const char* levelFieldName(LevelItem::Field field);

}  // namespace passmode

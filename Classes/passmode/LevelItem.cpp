/*
 * Rates a best score against a row's star thresholds, where reaching a threshold exactly is
 * enough, and names the required fields.
 */
#include "passmode/LevelItem.h"

namespace passmode {

int LevelItem::starsForScore(int best) const {
    if (best >= threestar) {
        return 3;
    }
    if (best >= twostar) {
        return 2;
    }
    return best >= onestar ? 1 : 0;
}

const char* levelFieldName(LevelItem::Field field) {
    switch (field) {
        case LevelItem::kStageId:
            return "stageid";
        case LevelItem::kMove:
            return "move";
        case LevelItem::kOneStar:
            return "onestar";
        case LevelItem::kTwoStar:
            return "twostar";
        case LevelItem::kThreeStar:
            return "threestar";
    }
    // Bits combined into one value match no case, so pass them one at a time.
    return "?";
}

}  // namespace passmode

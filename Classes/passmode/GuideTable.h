#pragma once

#include <array>
#include <optional>

namespace passmode {

// One step of a level's tutorial, as its text "h,hx,hy,a,m,ox,oy,w,hh,tip,place" says.
struct GuideStep {
    enum HandMode { kNoHand = 0, kHandOnCell = 1, kHandAtPoint = 2 };
    enum HoleMode { kNoHole = 0, kHoleInCells = 1, kHoleInPoints = 2 };
    static constexpr int kAdvanceOnTouch = 2;
    static constexpr int kBubbleBottom = 1;
    static constexpr int kBubbleTop = 0;

    int handMode = kNoHand;
    int handX = 0;  // a cell for kHandOnCell, a design point for kHandAtPoint
    int handY = 0;
    int advanceMode = 0;
    int holeMode = kNoHole;
    int holeX = 0;  // the lit rectangle's lower-left cell or point
    int holeY = 0;
    int holeWidth = 0;  // in cells or points, growing right and up
    int holeHeight = 0;
    int tip = 0;  // the text "guide_<tip>" and the picture "share/yd1/<tip>.png"
    int bubblePlace = kBubbleTop;

    // A step moves on at the touch itself when its lit rectangle is a screen one or it says so.
    bool advancesOnTouch() const {
        return holeMode == kHoleInPoints || advanceMode == kAdvanceOnTouch;
    }
};

// Steps a level's guide has at most.
constexpr int kGuideSteps = 5;
// Levels the table covers: 1 … kGuideLevels by stageid.
constexpr int kGuideLevels = 1005;

// The step texts, entry k for the level whose stageid is k + 1; an empty slot (null) ends the
// guide. Filled once, the same on every run.
using GuideEntry = std::array<const char*, kGuideSteps>;
using GuideTable = std::array<GuideEntry, kGuideLevels>;
const GuideTable& guides();

// The step text's 11 numbers; none when it has fewer.
std::optional<GuideStep> parseGuideStep(const char* text);
// Step `index` (from 0) of the level's guide; none past its last step or for a level without
// one.
std::optional<GuideStep> guideStep(int level, int index);

}  // namespace passmode

#pragma once

#include <vector>

namespace passmode {

// How the level files write numbers: blanks, an optional sign, then the leading digits; text
// without digits reads as 0. Saturates instead of overflowing.
int readLevelNumber(const char* text);

// A comma-separated list of such numbers ("1,30,2"); an empty list for null. Every item counts,
// an empty one as 0.
std::vector<int> readLevelNumberList(const char* text);

}  // namespace passmode

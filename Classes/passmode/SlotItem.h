#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace passmode {

// One target of a level: pieces of `type` to collect, `collected` of `required` so far.
// Counted; the level's target list owns its items.
class SlotItem : public engine::Ref {
public:
    SlotItem(int type, int required) : type(type), required(required) {}

    bool isMet() const { return collected >= required; }

    int type = 0;
    int collected = 0;
    int required = 0;
};

using TargetList = std::vector<engine::RefPtr<SlotItem>>;

// The targets of a level from its target text: comma-separated numbers read in pairs, a type
// and a count; a trailing lone number is dropped, and no text means no targets.
TargetList parseTargets(const char* text);

}  // namespace passmode

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class FiniteTimeAction;
class Node;

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

// How a track moves into a keyframe from the one before it. Visibility always jumps.
enum class TimelineEasing { Linear, Instant, BackIn, BackOut, SineIn, SineOut, EaseIn, EaseOut };

// One value of a track at a time (seconds from the timeline's start). Scalars (rotation in
// degrees, opacity 0 … 255, visibility 0 or 1) live in `value.x`.
struct TimelineKeyframe {
    float time = 0;
    Vec2 value;
    TimelineEasing easing = TimelineEasing::Linear;
    // The power of the EaseIn and EaseOut curves.
    float rate = 2;
};

// The keyframes of one property of one node, in time order. The node is not owned here.
struct TimelineTrack {
    Node* node = nullptr;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keyframes;
};

// A handler called on the timeline's root at a time.
struct TimelineCallback {
    float time = 0;
    std::string name;
    std::function<void(Node*)> handler;
};

// A named timeline of a scene file: its tracks, its callbacks and its length, after which it
// ends; optionally played on load and followed by another one. A plain value.
struct Timeline {
    std::string name;
    float duration = 0;
    bool autoPlay = false;
    std::string next;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineCallback> callbacks;

    // Sets a property of a node to a keyframe value.
    static void applyValue(Node* node, TimelineProperty property, const Vec2& value);
    // The action that plays a track from its first keyframe on, or null when there is nothing to
    // play after the first keyframe at time 0 (which the caller applies at once).
    static FiniteTimeAction* makeTrackAction(const TimelineTrack& track);
};

}  // namespace engine

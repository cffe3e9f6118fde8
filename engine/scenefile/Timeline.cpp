/*
 * Turns a track of keyframes into one sequence of actions and applies single keyframe values to
 * nodes. Each gap between two keyframes becomes either an eased move or a wait followed by a jump,
 * and jumps go through the same applyValue that callers use directly. The gaps are played back to
 * back, so keyframes must be in time order for the parts to add up to the right times.
 */
#include "engine/scenefile/Timeline.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Clamps before rounding, because a value outside 0 to 255 would wrap in the cast: 300 gives 255,
// -5 gives 0 and 127.5 gives 128.
std::uint8_t toOpacity(float value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 255.0f)));
}

// Wraps the move in the curve of the keyframe it arrives at. Only EaseIn and EaseOut use the rate;
// a linear move is returned as it is.
ActionInterval* eased(ActionInterval* action, const TimelineKeyframe& key) {
    switch (key.easing) {
        case TimelineEasing::BackIn:
            return EaseBackIn::create(action);
        case TimelineEasing::BackOut:
            return EaseBackOut::create(action);
        case TimelineEasing::SineIn:
            return EaseSineIn::create(action);
        case TimelineEasing::SineOut:
            return EaseSineOut::create(action);
        case TimelineEasing::EaseIn:
            return EaseIn::create(action, key.rate);
        case TimelineEasing::EaseOut:
            return EaseOut::create(action, key.rate);
        case TimelineEasing::Linear:
        case TimelineEasing::Instant:
            break;
    }
    return action;
}

// The move from `from` into `to`, or null when the property jumps.
ActionInterval* tween(TimelineProperty property, const TimelineKeyframe& from,
                      const TimelineKeyframe& to) {
    float duration = to.time - from.time;
    switch (property) {
        case TimelineProperty::Position:
            return MoveTo::create(duration, to.value);
        case TimelineProperty::Scale:
            return ScaleTo::create(duration, to.value.x, to.value.y);
        case TimelineProperty::Rotation:
            // By the difference, so a turn from 0 to 360 spins once instead of standing still.
            return RotateBy::create(duration, to.value.x - from.value.x);
        case TimelineProperty::Opacity:
            return FadeTo::create(duration, toOpacity(to.value.x));
        // Visibility has no values in between, so the null makes the caller wait and jump.
        case TimelineProperty::Visible:
            break;
    }
    return nullptr;
}

// Captures the property and value by copy, since the action runs later, when the track it was made
// from may be gone.
FiniteTimeAction* jumpTo(TimelineProperty property, const Vec2& value) {
    return CallFuncN::create(
        [property, value](Node* node) { Timeline::applyValue(node, property, value); });
}

}  // namespace

void Timeline::applyValue(Node* node, TimelineProperty property, const Vec2& value) {
    switch (property) {
        case TimelineProperty::Position:
            node->setPosition(value);
            break;
        case TimelineProperty::Scale:
            node->setScale(value.x, value.y);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(value.x);
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(toOpacity(value.x));
            break;
        case TimelineProperty::Visible:
            // Any value but exactly 0 shows the node.
            node->setVisible(value.x != 0);
            break;
    }
}

// For keys at 0, 1 and 3 seconds, the last one Instant, the sequence is a move of 1 second, a wait
// of 2 and a jump. The key at 0 adds no part of its own.
FiniteTimeAction* Timeline::makeTrackAction(const TimelineTrack& track) {
    const std::vector<TimelineKeyframe>& keys = track.keyframes;
    if (keys.empty()) {
        return nullptr;
    }
    std::vector<FiniteTimeAction*> parts;
    // A track that starts late waits, then jumps to its first value; the node keeps its earlier
    // state until then.
    if (keys[0].time > 0) {
        parts.push_back(DelayTime::create(keys[0].time));
        parts.push_back(jumpTo(track.property, keys[0].value));
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        ActionInterval* move = keys[i].easing == TimelineEasing::Instant
                                   ? nullptr
                                   : tween(track.property, keys[i - 1], keys[i]);
        if (move != nullptr) {
            parts.push_back(eased(move, keys[i]));
        } else {
            parts.push_back(DelayTime::create(keys[i].time - keys[i - 1].time));
            parts.push_back(jumpTo(track.property, keys[i].value));
        }
    }
    // Empty when the track has a single keyframe at time 0.
    return parts.empty() ? nullptr : Sequence::create(parts);
}

}  // namespace engine

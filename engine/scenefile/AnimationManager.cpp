/*
 * Turns a stored timeline into tagged actions on the nodes and tracks which one is playing.
 * Starting a timeline runs one action per track on that track's node, then the callbacks and a
 * closing action on the root. The closing action leads to onTimelineEnd, which settles the final
 * values, tells the delegate and may start the follow-up timeline. A run number, raised at each
 * start, separates the current run from earlier ones.
 */
#include "engine/scenefile/AnimationManager.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManagerDelegate.h"

namespace engine {

AnimationManager* AnimationManager::create() {
    return createAutoreleased<AnimationManager>();
}

// The shared cell holds this manager's address until the destructor nulls it; closing actions copy
// the pointer to the cell, so they can check it after the manager is gone.
AnimationManager::AnimationManager() : self(std::make_shared<AnimationManager*>(this)) {}

AnimationManager::~AnimationManager() {
    *self = nullptr;
}

void AnimationManager::addTimeline(Timeline timeline) {
    for (const TimelineTrack& track : timeline.tracks) {
        // Retaining the root here would form a cycle, because the root holds this manager as its
        // user object.
        if (track.node != nullptr && track.node != rootNode) {
            retainedNodes.emplace_back(track.node);
        }
    }
    // `running` points into the list; a timeline added while one runs would move it.
    std::string current = runningName;
    timelines.push_back(std::move(timeline));
    running = current.empty() ? nullptr : find(current);
}

const Timeline* AnimationManager::find(const std::string& name) const {
    // The first match wins, so a later timeline with a duplicate name is not reached by name.
    for (const Timeline& timeline : timelines) {
        if (timeline.name == name) {
            return &timeline;
        }
    }
    return nullptr;
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const Timeline& timeline : timelines) {
        names.push_back(timeline.name);
    }
    return names;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const Timeline* timeline = find(name);
    return timeline != nullptr ? timeline->duration : -1;
}

std::string AnimationManager::getAutoPlaySequenceName() const {
    for (const Timeline& timeline : timelines) {
        if (timeline.autoPlay) {
            return timeline.name;
        }
    }
    return "";
}

void AnimationManager::stopActionsOf(const Timeline& timeline) {
    auto stopTagged = [](Node* node) {
        // One node can carry several actions with this tag, as the root does for callbacks and the
        // end, so stopping repeats until none is left.
        while (node->getActionByTag(kTimelineActionTag) != nullptr) {
            node->stopActionByTag(kTimelineActionTag);
        }
    };
    for (const TimelineTrack& track : timeline.tracks) {
        stopTagged(track.node);
    }
    if (rootNode != nullptr) {
        stopTagged(rootNode);
    }
}

void AnimationManager::stopAnimations() {
    if (running != nullptr) {
        stopActionsOf(*running);
    }
    running = nullptr;
    runningName.clear();
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    const Timeline* timeline = find(name);
    // Checked before anything is stopped, so a failed request leaves the current timeline playing.
    if (timeline == nullptr || rootNode == nullptr) {
        logError("AnimationManager: no timeline named '%s'", name.c_str());
        return;
    }
    stopAnimations();
    running = timeline;
    runningName = name;
    unsigned run = ++runCount;
    for (const TimelineTrack& track : timeline->tracks) {
        // Set directly because actions wait until the node is on stage; the starting pose is thus
        // right even before that.
        if (!track.keyframes.empty() && track.keyframes[0].time <= 0) {
            Timeline::applyValue(track.node, track.property, track.keyframes[0].value);
        }
        if (FiniteTimeAction* action = Timeline::makeTrackAction(track)) {
            action->setTag(kTimelineActionTag);
            track.node->runAction(action);
        }
    }
    // Callbacks and the end run on the root, the callbacks first, so one placed at the very end
    // still comes before the delegate hears of it.
    for (const TimelineCallback& callback : timeline->callbacks) {
        if (!callback.handler) {
            continue;
        }
        auto handler = callback.handler;
        Action* call =
            Sequence::create(DelayTime::create(callback.time),
                             CallFuncN::create([handler](Node* root) { handler(root); }));
        call->setTag(kTimelineActionTag);
        rootNode->runAction(call);
    }
    // The closing action captures the cell and the run number by value, not a bare `this`.
    std::shared_ptr<AnimationManager*> manager = self;
    Action* end =
        Sequence::create(DelayTime::create(timeline->duration), CallFunc::create([manager, run] {
                             if (*manager != nullptr) {
                                 (*manager)->onTimelineEnd(run);
                             }
                         }));
    end->setTag(kTimelineActionTag);
    rootNode->runAction(end);
}

void AnimationManager::onTimelineEnd(unsigned run) {
    // An end from an earlier run is ignored: if run 3 was replaced by run 4, a call with 3 returns
    // here.
    if (run != runCount || running == nullptr) {
        return;
    }
    const Timeline* finished = running;
    // Every track lands on its last keyframe now, whichever node the frame stepped first.
    for (const TimelineTrack& track : finished->tracks) {
        if (!track.keyframes.empty()) {
            Timeline::applyValue(track.node, track.property, track.keyframes.back().value);
        }
    }
    stopActionsOf(*finished);
    // Copied before the delegate is called, since it may add a timeline and so move the list that
    // `finished` points into.
    std::string name = runningName;
    std::string next = finished->next;
    running = nullptr;
    runningName.clear();
    // Keeps the manager alive if the delegate drops the last reference to the root.
    RefPtr<AnimationManager> keep(this);
    if (delegate != nullptr) {
        delegate->completedAnimationSequenceNamed(name);
    }
    // If the delegate started a timeline itself, runCount has moved past `run` and its choice
    // stands over the follow-up.
    if (!next.empty() && run == runCount && *self != nullptr) {
        runAnimationsForSequenceNamed(next);
    }
}

}  // namespace engine

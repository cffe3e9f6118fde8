#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scenefile/Timeline.h"

namespace engine {

class AnimationManagerDelegate;
class Node;

// Plays the named timelines of one scene file on its nodes, through actions, so timing follows
// engine time exactly: a keyframe at t seconds is reached on frame round(t × 60) after the start.
// Made by the SceneReader and attached to the file's root as its user object, so it lives as long
// as the root; it keeps counted references to the other nodes its timelines move, never to the
// root. One timeline runs at a time; starting one stops the one running. The actions run only
// while the root is on stage (a timeline started before stays put until then), except that the
// values of keyframes at time 0 are applied at once. Main thread.
class AnimationManager : public Ref {
public:
    // Tags the actions a timeline runs, so stopping it leaves the nodes' other actions alone.
    static constexpr int kTimelineActionTag = 0x7e11;

    static AnimationManager* create();
    AnimationManager();
    ~AnimationManager() override;
    bool init() { return true; }

    // The root is not retained; the manager must not be used once its root is gone.
    void setRootNode(Node* root) { rootNode = root; }
    Node* getRootNode() const { return rootNode; }
    // Takes a timeline; its nodes (other than the root) are retained.
    void addTimeline(Timeline timeline);

    bool hasSequence(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> getSequenceNames() const;
    // Seconds; -1 when there is no timeline of that name.
    float getSequenceDuration(const std::string& name) const;
    // "" when no timeline plays on load.
    std::string getAutoPlaySequenceName() const;

    // Stops the running timeline (the delegate is not told) and starts this one from its start.
    // An unknown name: one error line, nothing changes.
    void runAnimationsForSequenceNamed(const std::string& name);
    // Stops the running timeline where it is, without telling the delegate.
    void stopAnimations();
    // "" when none runs. A finished timeline no longer runs when its delegate is told.
    const std::string& getRunningSequenceName() const { return runningName; }

    void setDelegate(AnimationManagerDelegate* value) { delegate = value; }
    AnimationManagerDelegate* getDelegate() const { return delegate; }

private:
    const Timeline* find(const std::string& name) const;
    void stopActionsOf(const Timeline& timeline);
    void onTimelineEnd(unsigned run);

    Node* rootNode = nullptr;
    std::vector<Timeline> timelines;
    std::vector<RefPtr<Node>> retainedNodes;
    AnimationManagerDelegate* delegate = nullptr;
    std::string runningName;
    const Timeline* running = nullptr;
    unsigned runCount = 0;
    // Pending actions reach the manager through this, so one that outlives it does nothing.
    std::shared_ptr<AnimationManager*> self;
};

}  // namespace engine

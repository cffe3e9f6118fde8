#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of all nodes, owned by the director and stepped once per frame before the
// scheduled callbacks. Each action is retained while it runs; targets are not owned (a node
// removes its actions before it dies) but are retained while their actions step. Adding and
// removing actions from inside an action is safe; an action added during a frame gets its first
// step on the next frame. Targets are stepped in the order their first running action arrived.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target. An action can run on one target at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // A paused target keeps its actions where they are.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(double dt);
    // Whether the next update would step an action (of a target that is not paused).
    bool hasRunningActions() const;
    // Seconds until the first running action's next event (`Action::secondsToNextEvent`),
    // infinity with none.
    double secondsToNextEvent() const;

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null: removed while the frame's actions ran
        bool paused = false;
        bool hasGaps = false;
    };

    Entry* find(const Node* target) const;
    // Stops and releases the action in that slot.
    void removeAt(Entry& entry, std::size_t index);
    void closeGaps(Entry& entry);
    void sweepEntries();

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    std::unordered_set<const Node*> pausedTargets;
    bool updating = false;
    bool hasDeadEntries = false;
};

}  // namespace engine

/*
 * Keeps one entry per target with the actions running on it, and steps them frame by frame. Adding
 * an action retains and starts it; removal stops and releases it, whether a caller asks for it or
 * update finds the action done. The entries vector owns the entries and fixes the stepping order,
 * while byTarget finds the live ones. Since a step can add or remove actions, removal during
 * update only nulls slots and clears targets; update closes the gaps and erases dead entries after
 * its loops.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("ActionManager::addAction: null %s", action ? "target" : "action");
        return;
    }
    // A target is set by startWithTarget and cleared by stop, so it doubles as the running mark:
    // an action can be added again once it has stopped.
    if (action->getTarget()) {
        logError("ActionManager::addAction: the action already runs on a node");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        auto created = std::make_unique<Entry>();
        created->target = target;
        // The paused set outlives entries, so a target paused before it had any action, or after
        // its last one ended, still starts its new entry paused.
        created->paused = paused || pausedTargets.count(target) != 0;
        if (paused) {
            pausedTargets.insert(target);
        }
        // This pointer stays valid after the move and when the vector grows, because only the
        // unique_ptr moves and the Entry stays where it is.
        entry = created.get();
        entries.push_back(std::move(created));
        byTarget[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
    Node::markSceneChanged();
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // An action that is not running has a null target, which matches no entry. The inner action of
    // an ease has a target but no slot, so the search below leaves it alone.
    Entry* entry = find(action->getTarget());
    if (!entry) {
        return;
    }
    auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (found != entry->actions.end()) {
        removeAt(*entry, static_cast<std::size_t>(found - entry->actions.begin()));
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    // Only the first match in adding order is removed; others with the same tag keep running.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // The pause is dropped even when there is no entry, so it does not carry over to actions added
    // later.
    pausedTargets.erase(target);
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    // Detached first: a stopping action may run code that adds actions to the same target,
    // and those belong to a new entry.
    byTarget.erase(target);
    entry->target = nullptr;
    hasDeadEntries = true;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (Action* action = entry->actions[i]) {
            // Emptying the slot first tells update, which compares it with the action it stepped,
            // that the removal is already done. The release comes last because stop still needs
            // the object.
            entry->actions[i] = nullptr;
            action->stop();
            action->release();
        }
    }
    Node::markSceneChanged();
}

void ActionManager::removeAllActions() {
    // The targets are copied first, because a stopping action may add entries and so change the
    // vector being walked.
    std::vector<const Node*> targets;
    for (const auto& entry : entries) {
        if (entry->target) {
            targets.push_back(entry->target);
        }
    }
    for (const Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
    pausedTargets.clear();
    // During update a sweep would shift the indices in use and could destroy the entry being
    // stepped; update sweeps at its own end.
    if (!updating) {
        sweepEntries();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target)) {
        for (Action* action : entry->actions) {
            if (action && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    // Slots nulled during the current frame are not counted.
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    pausedTargets.insert(target);
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    pausedTargets.erase(target);
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets.count(target) != 0;
}

bool ActionManager::hasRunningActions() const {
    for (const auto& entry : entries) {
        if (!entry->target || entry->paused) {
            continue;
        }
        for (const Action* action : entry->actions) {
            if (action != nullptr) {
                return true;
            }
        }
    }
    return false;
}

double ActionManager::secondsToNextEvent() const {
    // The smallest value wins, so a single action that answers 0 for unknown makes the whole
    // result 0.
    double next = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries) {
        if (!entry->target || entry->paused) {
            continue;
        }
        for (const Action* action : entry->actions) {
            if (action != nullptr) {
                next = std::min(next, action->secondsToNextEvent());
            }
        }
    }
    return next;
}

void ActionManager::update(double dt) {
    updating = true;
    // The count is fixed up front, so entries added by a step wait for the next frame.
    const std::size_t entryCount = entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry& entry = *entries[e];
        if (!entry.target || entry.paused) {
            continue;
        }
        // Keeps the node alive through its actions' steps, even when one of them removes it from
        // the scene.
        RefPtr<Node> keepTarget(entry.target);
        const std::size_t actionCount = entry.actions.size();
        // Target and pause are checked again before each step, since the previous one may have
        // removed all actions or paused the node. With 2 slots at the start, an action added by
        // the first step lands in slot 2 and is not reached.
        for (std::size_t i = 0; i < actionCount && entry.target && !entry.paused; ++i) {
            Action* action = entry.actions[i];
            if (!action) {
                continue;
            }
            // A step may remove its own action, which drops the manager's reference; this one
            // keeps the object valid for the check below.
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // A slot that no longer holds the action means the step removed it, so it must not be
            // stopped and released again.
            if (entry.actions[i] == action && action->isDone()) {
                removeAt(entry, i);
            }
        }
    }
    updating = false;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (entries[e]->hasGaps) {
            closeGaps(*entries[e]);
        }
    }
    sweepEntries();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto found = byTarget.find(target);
    return found == byTarget.end() ? nullptr : found->second;
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    // The slot is cleared before stop runs, so code called from there cannot find this action and
    // remove it twice.
    entry.actions[index] = nullptr;
    entry.hasGaps = true;
    action->stop();
    action->release();
    Node::markSceneChanged();
    if (!updating) {
        closeGaps(entry);
    }
}

void ActionManager::closeGaps(Entry& entry) {
    // While the frame's actions run, slots only go null so loop indices stay valid; the gaps
    // close once nobody iterates.
    auto& actions = entry.actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    entry.hasGaps = false;
    // An emptied entry leaves the map at once, so the target's next action gets a new entry at the
    // end of the stepping order. The object itself stays until a sweep.
    if (actions.empty() && entry.target) {
        byTarget.erase(entry.target);
        entry.target = nullptr;
        hasDeadEntries = true;
    }
}

void ActionManager::sweepEntries() {
    // Dead entries are skipped until the end of the frame, so removing the actions of many
    // nodes costs no scan per node.
    if (!hasDeadEntries) {
        return;
    }
    // Erasing destroys the dead entries and keeps the rest in their order.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [](const std::unique_ptr<Entry>& entry) { return !entry->target; }),
        entries.end());
    hasDeadEntries = false;
}

}  // namespace engine

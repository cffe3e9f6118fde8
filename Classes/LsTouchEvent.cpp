/*
 * Picks the one registered object a touch should go to. sendTouchMessage keeps a running winner
 * while it walks the list, asking each candidate's selfCheck and settling overlaps through
 * getPriorityTouch, which compares the places of two objects in the scene tree. The result goes to
 * the subclass's touchEventAction.
 */
#include "LsTouchEvent.h"

#include <algorithm>

#include "LsTouch.h"

void LsTouchEvent::addLsTouch(LsTouch* touch, int eventId) {
    touch->setEventId(eventId);
    touches.emplace_back(touch);
}

void LsTouchEvent::removeLsTouch(LsTouch* touch) {
    // Drops every entry for this object, should it have been added twice; an unknown pointer
    // changes nothing.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [touch](const engine::RefPtr<LsTouch>& registered) {
                                     return registered.get() == touch;
                                 }),
                  touches.end());
}

bool LsTouchEvent::sendTouchMessage(const engine::Touch* touch, int kind) {
    LsTouch* target = nullptr;
    for (const engine::RefPtr<LsTouch>& candidate : touches) {
        if (candidate->selfCheck(touch, this)) {
            target =
                target == nullptr ? candidate.get() : getPriorityTouch(target, candidate.get());
        }
    }
    // Runs on a miss too, so implementations must be ready for a null target.
    touchEventAction(target, kind);
    return true;
}

namespace {

// The node and its ancestors, the node first.
std::vector<engine::Node*> lineOf(engine::Node* node) {
    std::vector<engine::Node*> line;
    for (; node != nullptr; node = node->getParent()) {
        line.push_back(node);
    }
    return line;
}

}  // namespace

LsTouch* LsTouchEvent::getPriorityTouch(LsTouch* a, LsTouch* b) {
    std::vector<engine::Node*> fromA = lineOf(a);
    std::vector<engine::Node*> fromB = lineOf(b);
    // Walk both lines down from the root while they agree; the last shared node is the
    // nearest common ancestor, the next ones the two branches.
    auto ia = fromA.rbegin();
    auto ib = fromB.rbegin();
    if (*ia != *ib) {
        return a;
    }
    while (ia + 1 != fromA.rend() && ib + 1 != fromB.rend() && *(ia + 1) == *(ib + 1)) {
        ++ia;
        ++ib;
    }
    // Also met when both are the same object. In sendTouchMessage `a` is the current winner, so
    // the earlier registered one stays.
    if (ia + 1 == fromA.rend() || ib + 1 == fromB.rend()) {
        return a;  // one lies inside the other
    }
    engine::Node* common = *ia;
    engine::Node* branchA = *(ia + 1);
    engine::Node* branchB = *(ib + 1);
    if (branchA->getLocalZOrder() != branchB->getLocalZOrder()) {
        return branchA->getLocalZOrder() > branchB->getLocalZOrder() ? a : b;
    }
    const std::vector<engine::Node*>& children = common->getChildren();
    auto placeA = std::find(children.begin(), children.end(), branchA);
    auto placeB = std::find(children.begin(), children.end(), branchB);
    // With equal z-orders, places 1 and 3 in the child list give `b`.
    return placeB > placeA ? b : a;
}

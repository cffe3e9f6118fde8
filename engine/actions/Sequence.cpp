/*
 * Plays parts back to back by comparing elapsed time with a table of their end times. init builds
 * the table, startWithTarget only rewinds, and update starts each part lazily, finishes those
 * whose end has passed and gives the rest of the time to the current one.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!initParts("Sequence", actions)) {
        return false;
    }
    double end = 0;
    for (FiniteTimeAction* part : parts) {
        end += part->getDuration();
        // Running totals: parts of 1, 0 and 2 seconds end at 1, 1 and 3.
        partEnds.push_back(end);
    }
    return initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    current = 0;
    currentStarted = false;
}

void Sequence::update(float t) {
    const bool finishing = t >= 1;
    const double time = finishing ? partEnds.back() : std::max(0.0f, t) * double(duration);
    while (current < parts.size()) {
        FiniteTimeAction* part = parts[current];
        if (!currentStarted) {
            part->startWithTarget(target);
            currentStarted = true;
        }
        const double end = partEnds[current];
        if (!finishing && time + kTimeEpsilon < end) {
            const double length = part->getDuration();
            // A part of length 2 that ends at 3 began at 1, so time 2 gives it progress 0.5. The
            // length is above zero here, since an instant part ends where it begins.
            part->update(static_cast<float>((time - (end - length)) / length));
            return;
        }
        part->update(1);
        if (!target) {
            return;  // the part stopped this sequence (a callback stopped the node's actions)
        }
        part->stop();
        ++current;
        currentStarted = false;
    }
}

double Sequence::nextEventAfter(double time) const {
    double start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Finds the part that holds this moment and asks it on its own clock, measured from the
        // end of the part before.
        if (time + kTimeEpsilon < partEnds[i]) {
            return std::min(partEnds[i], start + parts[i]->nextEventAfter(time - start));
        }
        start = partEnds[i];
    }
    return duration;
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped in update, and later ones
    // have not started.
    if (current < parts.size() && currentStarted) {
        currentStarted = false;
        parts[current]->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine

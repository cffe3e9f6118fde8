#include "ProgressSaver.h"

#include <utility>

namespace {

const void* gSaverOwner = nullptr;
std::function<void()> gSaver;

}  // namespace

void ProgressSaver::setSaver(const void* owner, std::function<void()> saver) {
    gSaverOwner = owner;
    gSaver = std::move(saver);
}

void ProgressSaver::clearSaver(const void* owner) {
    if (owner == gSaverOwner) {
        gSaverOwner = nullptr;
        gSaver = nullptr;
    }
}

void ProgressSaver::saveNow() {
    if (gSaver) {
        // A copy, so a saver that changes the registration cannot pull itself away mid-call.
        std::function<void()> saver = gSaver;
        saver();
    }
}

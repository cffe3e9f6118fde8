/*
 * Shared button helpers: one plays the click and reads the sender's tag, the others turn title
 * keys into localized text across a container.
 */
#include "DialogButtons.h"

#include "GameSound.h"
#include "LocalizedString.h"
#include "engine/widgets/ControlButton.h"

namespace {

// Only direct children that are control buttons reach `change`; buttons nested deeper are not
// visited.
template <typename Change>
void forEachButton(engine::Node* container, Change change) {
    if (container == nullptr) {
        return;
    }
    for (engine::Node* child : container->getChildren()) {
        if (auto* button = dynamic_cast<engine::ControlButton*>(child)) {
            change(button);
        }
    }
}

}  // namespace

int DialogButtons::pressedTag(engine::Ref* sender) {
    // The click comes before the cast, so even a sender that is not a node is heard.
    playClickSound();
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node != nullptr ? node->getTag() : -1;
}

void DialogButtons::playClickSound() {
    GameSound::playEffect(kClickSound);
}

void DialogButtons::localizeTitle(engine::ControlButton* button) {
    if (button == nullptr) {
        return;
    }
    // The title serves as the key and is then overwritten by its text, so the key can no longer be
    // read from the button afterwards.
    std::string key = button->getTitleForState(engine::ControlState::Normal);
    button->setTitleForState(LocalizedString(key.c_str(), nullptr), engine::ControlState::Normal);
}

void DialogButtons::localizeTitles(engine::Node* container) {
    forEachButton(container, localizeTitle);
}

void DialogButtons::styleAndLocalizeTitles(engine::Node* container) {
    forEachButton(container, [](engine::ControlButton* button) {
        for (engine::ControlState state :
             {engine::ControlState::Normal, engine::ControlState::Highlighted}) {
            button->setTitleColorForState(engine::Color3B::white(), state);
            button->setTitleBMFontForState(kTitleFont, state);
        }
        localizeTitle(button);
    });
}

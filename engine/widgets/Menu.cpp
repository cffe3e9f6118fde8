/*
 * Lets one touch at a time press one of the menu's items. The touch that begins on an item stores
 * it in `selectedItem`; moves only switch that item's highlight, and the release activates it if
 * the touch is still on it. Cancelling or leaving the stage drops the press without activating.
 */
#include "engine/widgets/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/widgets/TouchHit.h"

namespace engine {

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init() {
    return init(std::vector<MenuItem*>());
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    const Size window = Director::getInstance().getWinSize();
    setPosition(window.width / 2, window.height / 2);
    for (MenuItem* item : items) {
        addItem(item);
    }
    trackTouches(this, &Menu::onTouchBegan, &Menu::onTouchMoved, &Menu::onTouchEnded,
                 &Menu::onTouchCancelled);
    return true;
}

bool Menu::isTouchOn(const MenuItem* item, const Vec2& worldPoint) const {
    // Checked afresh at each step of a touch, so an item removed or disabled during the press can
    // no longer be activated.
    return item->getParent() == this && item->isEnabled() && isShownInTree(item) &&
           containsWorldPoint(item, worldPoint);
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Topmost first: children are kept in drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A disabled or hidden item is passed over, so the touch can reach an item beneath it.
        if (item && isTouchOn(item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A held `selectedItem` means a press is under way, so a second touch is refused.
    if (!enabled || selectedItem || !isShownInTree(this)) {
        return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!selectedItem) {
        return;
    }
    const bool inside = isTouchOn(selectedItem.get(), touch->getLocation());
    // Testing `isSelected` limits the calls to actual crossings of the item's edge. The item stays
    // held outside it, so sliding back highlights it again.
    if (inside && !selectedItem->isSelected()) {
        selectedItem->selected();
    } else if (!inside && selectedItem->isSelected()) {
        selectedItem->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    // The press is over before `activate` runs, and the local reference keeps the item alive even
    // if its action removes it from the menu.
    RefPtr<MenuItem> item = std::move(selectedItem);
    if (!item) {
        return;
    }
    const bool inside = isTouchOn(item.get(), touch->getLocation());
    item->unselected();
    if (inside && enabled) {
        item->activate();
    }
}

void Menu::onTouchCancelled() {
    if (RefPtr<MenuItem> item = std::move(selectedItem)) {
        item->unselected();
    }
}

void Menu::onExit() {
    // An item left in `selectedItem` would stay highlighted and make `onTouchBegan` refuse later
    // touches.
    onTouchCancelled();
    Layer::onExit();
}

}  // namespace engine

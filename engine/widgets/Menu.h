#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

class Touch;

// Holds menu items and presses them. It is window-sized, ignores its anchor and sits with its
// origin at the window's centre, so an item at (0, 0) shows in the middle of the window. Its
// touch listener has the menu's scene-graph priority and swallows: a touch is taken only when
// it begins inside an enabled item that is shown (the item and every ancestor visible), topmost
// item first. While held, the item is selected when the finger is inside it and unselected when
// it slides off; releasing inside fires its callback, releasing outside does not. Main thread
// only.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    using Layer::init;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }

    // The item a press is on now, or null.
    MenuItem* getSelectedItem() const { return selectedItem.get(); }

    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool isTouchOn(const MenuItem* item, const Vec2& worldPoint) const;

    bool enabled = true;
    RefPtr<MenuItem> selectedItem;
};

}  // namespace engine

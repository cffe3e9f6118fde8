/*
 * Creates a control button and fills it from the properties of a scene file entry. Titles, fonts,
 * colours and backgrounds can be given once or per control state; forEachState sorts out which
 * form a key uses and calls a small handler for each value found. Wrong values are reported
 * through the properties object under the key they came from, and loading carries on with the
 * rest. The general node properties are applied after the button's own.
 */
#include "engine/scenefile/ControlButtonLoader.h"

#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/ScenePicture.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SceneValues.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ControlButton.h"

namespace engine {

namespace {

// Serves both as the set of accepted state names and as the order in which states are applied,
// normal first.
const std::pair<const char*, ControlState> kStates[] = {
    {"normal", ControlState::Normal},
    {"highlighted", ControlState::Highlighted},
    {"disabled", ControlState::Disabled},
    {"selected", ControlState::Selected},
};

// Tells a per-state map from a single value that happens to be a map. Each member must be a known
// state name: a map with "normal" and "disabled" qualifies, while one unknown member, or an empty
// map, makes the whole thing a single value.
bool isStateObject(const Value& value) {
    if (value.getType() != Value::Type::Map || value.asValueMap().empty()) {
        return false;
    }
    for (const auto& member : value.asValueMap()) {
        bool known = false;
        for (const auto& state : kStates) {
            known = known || member.first == state.first;
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

// Calls `apply(state, value, what)` for each state the key gives a value for.
template <typename Apply>
void forEachState(NodeProperties& properties, const std::string& key, Apply apply) {
    const Value* value = properties.get(key);
    if (value == nullptr) {
        return;
    }
    // A single value counts for the normal state only and is reported under the bare key.
    if (!isStateObject(*value)) {
        apply(ControlState::Normal, *value, key);
        return;
    }
    // Walks the table and not the map, so the order in the file does not matter. A missing or null
    // state is skipped, and errors name the member, for example "title.highlighted".
    for (const auto& [name, state] : kStates) {
        const Value& member = (*value)[name];
        if (!member.isNull()) {
            apply(state, member, key + "." + name);
        }
    }
}

}  // namespace

Node* ControlButtonLoader::createNode(Node*, SceneReader&) {
    return ControlButton::create();
}

void ControlButtonLoader::applyProperties(Node* node, NodeProperties& properties,
                                          SceneReader& reader) {
    // The cast relies on the node having come from createNode above.
    auto* button = static_cast<ControlButton*>(node);
    // The sheet's frames enter the shared cache before the backgrounds below are resolved.
    if (auto sheet = properties.getString("sheet")) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(*sheet);
    }
    if (auto font = properties.getString("font")) {
        button->setTitleTTFForState(*font, ControlState::Normal);
    }
    if (auto size = properties.getFloat("fontSize")) {
        // The lower bound is exclusive and the upper inclusive: 0 is refused, 1000 is accepted. A
        // refused size leaves the button's current one in place.
        if (*size <= 0 || *size > 1000) {
            properties.failKey("fontSize", "must be above 0 and at most 1000");
        } else {
            button->setTitleTTFSizeForState(*size, ControlState::Normal);
        }
    }
    // Shared by the title and bitmap font handlers; on a wrong type it reports the key, leaves
    // `out` alone and returns false, so that state is not set.
    auto text = [&properties](const Value& value, const std::string& what, std::string& out) {
        if (value.getType() != Value::Type::String) {
            properties.failKey(
                what, std::string("expected a string, found ") + SceneValues::describe(value));
            return false;
        }
        out = value.asString();
        return true;
    };
    forEachState(properties, "title",
                 [&](ControlState state, const Value& value, const std::string& what) {
                     std::string title;
                     if (text(value, what, title)) {
                         button->setTitleForState(title, state);
                     }
                 });
    forEachState(properties, "titleBMFont",
                 [&](ControlState state, const Value& value, const std::string& what) {
                     std::string file;
                     if (text(value, what, file)) {
                         button->setTitleBMFontForState(file, state);
                     }
                 });
    forEachState(properties, "titleColor",
                 [&](ControlState state, const Value& value, const std::string& what) {
                     Color3B color;
                     std::string why;
                     if (SceneValues::readColor(value, color, why)) {
                         button->setTitleColorForState(color, state);
                     } else {
                         properties.failKey(what, why);
                     }
                 });
    // Insets are read once the first picture tells their frame of reference.
    bool insetsRead = false;
    Rect insets;
    forEachState(properties, "background",
                 [&](ControlState state, const Value& value, const std::string& what) {
                     SpriteFrame* frame = scenePictureOf(value, properties, what, reader);
                     // A state without a usable picture is skipped and does not use up the reading
                     // of the insets, so the next state's picture can still supply the size.
                     if (frame == nullptr) {
                         return;
                     }
                     if (!insetsRead) {
                         // Set before the read, so the insets are read, and any problem with them
                         // met, just once. With pictures for normal and highlighted, the normal
                         // one's original size is the reference and both sprites get the same
                         // insets.
                         insetsRead = true;
                         readSceneInsets(properties, "insets", frame->getOriginalSize(), insets);
                     }
                     button->setBackgroundSpriteForState(
                         Scale9Sprite::createWithSpriteFrame(frame, insets), state);
                 });
    properties.get("insets");  // read even when no background used it
    if (auto size = properties.getSize("preferredSize")) {
        button->setPreferredSize(*size);
    }
    if (auto margins = properties.getPoint("margins")) {
        button->setMargins(margins->x, margins->y);
    }
    if (auto zoom = properties.getBool("zoomOnTouchDown")) {
        button->setZoomOnTouchDown(*zoom);
    }
    if (auto enabled = properties.getBool("enabled")) {
        button->setEnabled(*enabled);
    }
    if (auto selected = properties.getBool("selected")) {
        button->setSelected(*selected);
    }
    // The selector is resolved only when the key is present, so a button without one keeps its
    // handler as it is.
    if (properties.has("selector")) {
        button->setTouchUpInsideHandler(reader.resolveControlSelector(properties));
    }
    NodeLoader::applyProperties(node, properties, reader);
}

}  // namespace engine

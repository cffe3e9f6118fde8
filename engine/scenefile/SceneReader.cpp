/*
 * Reads a JSON scene file into a node graph with its timelines. A read resets the reader's state,
 * checks the top of the document, builds the nodes depth first through the loaders of the library,
 * then reads the timelines, whose tracks refer to nodes by name, and last starts the autoplay
 * timeline and notifies the root. Loaders call back into the reader for child nodes, selectors and
 * problems. The first failure is logged and makes the read answer null; problems are logged and
 * leave the graph usable.
 */
#include "engine/scenefile/SceneReader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/JsonDocument.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoaderListener.h"
#include "engine/scenefile/NodeProperties.h"
#include "engine/scenefile/SceneValues.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

namespace {

constexpr const char* kFormat = "jellyrun-scene";
// In seconds; the upper bound for keyframe times, callback times and timeline lengths alike.
constexpr float kLongestTimeline = 3600;

// A "X.ccbi" name the lookup table does not map is looked for among the JSON scene files.
std::string findSceneFile(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(filename);
    const std::string suffix = ".ccbi";
    // The length test keeps the subtraction below from wrapping and rules out a bare ".ccbi". The
    // lookup answering the name unchanged means that it has no mapping. So an unmapped "menu.ccbi"
    // that is not found becomes "ccb/menu.json".
    if (path.empty() && filename.size() > suffix.size() &&
        filename.compare(filename.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        files.lookupFilename(filename) == filename) {
        path = files.fullPathForFilename(
            "ccb/" + filename.substr(0, filename.size() - suffix.size()) + ".json");
    }
    return path;
}

// The path segment of a child: its name, else its member name, else its class and place.
std::string segmentOf(const Value& entry, std::size_t index) {
    const Value& name = entry["name"];
    if (name.getType() == Value::Type::String && !name.asString().empty()) {
        return name.asString();
    }
    const Value& member = entry["member"];
    if (member.getType() == Value::Type::String && !member.asString().empty()) {
        return member.asString();
    }
    // "member" may also be an object with a "name", the longer form readBinding accepts.
    if (member["name"].getType() == Value::Type::String && !member["name"].asString().empty()) {
        return member["name"].asString();
    }
    const Value& kind = entry["class"];
    return (kind.getType() == Value::Type::String ? kind.asString() : std::string()) + "[" +
           std::to_string(index) + "]";
}

// Both ends of the range are allowed. `out` may already hold the rejected number when this answers
// false, so callers must not use it then.
bool readTime(const Value& value, float& out, std::string& fault) {
    if (!SceneValues::readNumber(value, out, fault)) {
        return false;
    }
    if (out < 0 || out > kLongestTimeline) {
        fault = "times are from 0 to " + std::to_string(static_cast<int>(kLongestTimeline)) +
                " seconds";
        return false;
    }
    return true;
}

// Takes either a plain name such as "sineIn" or an object such as {"type": "easeIn", "rate": 2}.
// Without a "rate" the keyframe keeps the rate it came with. The rate is stored before the name is
// looked up, so a false answer can leave the keyframe half changed.
bool readEasing(const Value& value, TimelineKeyframe& key, std::string& fault) {
    static const std::pair<const char*, TimelineEasing> names[] = {
        {"linear", TimelineEasing::Linear}, {"instant", TimelineEasing::Instant},
        {"backIn", TimelineEasing::BackIn}, {"backOut", TimelineEasing::BackOut},
        {"sineIn", TimelineEasing::SineIn}, {"sineOut", TimelineEasing::SineOut},
        {"easeIn", TimelineEasing::EaseIn}, {"easeOut", TimelineEasing::EaseOut},
    };
    const Value& type = value.getType() == Value::Type::Map ? value["type"] : value;
    if (value.getType() == Value::Type::Map) {
        for (const auto& member : value.asValueMap()) {
            if (member.first != "type" && member.first != "rate") {
                fault = "unknown easing key '" + member.first + "'";
                return false;
            }
        }
        if (value.asValueMap().count("rate") != 0 &&
            (!SceneValues::readNumber(value["rate"], key.rate, fault) || key.rate <= 0 ||
             key.rate > 100)) {
            fault = "an easing rate is a number above 0 and at most 100";
            return false;
        }
    }
    for (const auto& [name, easing] : names) {
        if (type.getType() == Value::Type::String && type.asString() == name) {
            key.easing = easing;
            return true;
        }
    }
    fault = "unknown easing '" + type.asString() + "'";
    return false;
}

// Stores the value of any property in one Vec2: position and scale use it as a pair, while
// rotation, opacity and visibility use x alone, with true as 1 and false as 0. `parent` matters
// for positions only.
bool readKeyframeValue(const Value& value, TimelineProperty property, const Size& parent, Vec2& out,
                       std::string& fault) {
    switch (property) {
        case TimelineProperty::Position:
            return SceneValues::readPosition(value, parent, out, fault);
        case TimelineProperty::Scale:
            return SceneValues::readScale(value, out, fault);
        case TimelineProperty::Rotation:
            return SceneValues::readNumber(value, out.x, fault);
        case TimelineProperty::Opacity:
            if (!SceneValues::readNumber(value, out.x, fault) || out.x < 0 || out.x > 255) {
                fault = "an opacity is a number from 0 to 255";
                return false;
            }
            return true;
        case TimelineProperty::Visible:
            if (value.getType() != Value::Type::Boolean) {
                fault = "a visibility is true or false";
                return false;
            }
            out.x = value.asBool() ? 1 : 0;
            return true;
    }
    // Reached only by a property value outside the cases above; the switch has no default.
    return false;
}

bool readProperty(const Value& value, TimelineProperty& out) {
    static const std::pair<const char*, TimelineProperty> names[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible},
    };
    for (const auto& [name, property] : names) {
        if (value.getType() == Value::Type::String && value.asString() == name) {
            out = property;
            return true;
        }
    }
    return false;
}

// Keys of an object outside `allowed`: the first one, or "".
std::string strayKey(const ValueMap& map, std::initializer_list<const char*> allowed) {
    for (const auto& member : map) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&member](const char* key) { return member.first == key; })) {
            return member.first;
        }
    }
    return "";
}

}  // namespace

SceneReader::SceneReader(NodeLoaderLibrary* library) : library(library) {}

SceneReader* SceneReader::create(NodeLoaderLibrary* library) {
    auto* reader = new SceneReader(library);
    reader->autorelease();
    return reader;
}

// Uses the window size as the parent size, which suits a root that fills the screen.
Node* SceneReader::readNodeGraphFromFile(const std::string& name, Ref* fileOwner) {
    return readNodeGraphFromFile(name, fileOwner, Director::getInstance().getWinSize());
}

// `name`, not the path it was found at, is passed on, so log messages show the name the caller
// asked for.
Node* SceneReader::readNodeGraphFromFile(const std::string& name, Ref* fileOwner,
                                         const Size& parentSize) {
    std::string path = findSceneFile(name);
    if (path.empty()) {
        logError("scene file '%s': file not found", printableText(name).c_str());
        return nullptr;
    }
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    return readNodeGraphFromData(text.data(), text.size(), name, fileOwner, parentSize);
}

// The new scene is also the file's owner, so members and selectors with the target "owner" go to
// it. When the read fails the scene is returned all the same, without the graph.
Scene* SceneReader::createSceneWithNodeGraphFromFile(const std::string& name) {
    Scene* scene = Scene::create();
    if (Node* root = readNodeGraphFromFile(name, scene)) {
        scene->addChild(root);
    }
    return scene;
}

// The order of the steps matters: nodes before timelines, because tracks look up named nodes, and
// all timelines before autoplay, because "next" is checked once they are all known. The root hears
// onNodeLoaded last, when its timelines exist and the autoplay one has been started.
Node* SceneReader::readNodeGraphFromData(const char* data, std::size_t size,
                                         const std::string& name, Ref* fileOwner,
                                         const Size& parentSize) {
    // State left by an earlier read is replaced here, so one reader can read several files in
    // turn. A stale `failed` would silence the next failure in the log, and stale named nodes
    // would let a track find a node of another graph.
    filename = name;
    owner = fileOwner;
    rootNode = nullptr;
    rootParentSize = parentSize;
    failed = false;
    namedNodes.clear();
    animationManager = AnimationManager::create();
    if (!library) {
        fail("", "the reader has no node loader library");
        return nullptr;
    }

    Value document;
    std::string fault;
    if (!JsonDocument::parse(data, size, document, fault)) {
        fail("", "syntax error at " + fault);
        return nullptr;
    }
    if (document.getType() != Value::Type::Map) {
        fail("", "the file is not a JSON object");
        return nullptr;
    }
    std::string stray = strayKey(document.asValueMap(), {"format", "version", "root", "timelines"});
    if (!stray.empty()) {
        fail("", "unknown key '" + stray + "' at the top of the file");
        return nullptr;
    }
    const ValueMap& top = document.asValueMap();
    // "format" and "version" may be left out, but when present they must match exactly.
    if (top.count("format") != 0 && document["format"] != Value(kFormat)) {
        fail("", std::string("\"format\" must be \"") + kFormat + "\"");
        return nullptr;
    }
    if (top.count("version") != 0 && document["version"] != Value(1)) {
        fail("", "only \"version\" 1 is known");
        return nullptr;
    }
    if (top.count("root") == 0) {
        fail("", "missing required field 'root'");
        return nullptr;
    }
    // The root has no parent node, so the caller's size stands in for one, here and again when
    // timelines are read.
    Node* root = build(document["root"], nullptr, "root", parentSize);
    if (root == nullptr || failed) {
        return nullptr;
    }
    if (top.count("timelines") != 0 && !readTimelines(document["timelines"])) {
        return nullptr;
    }
    std::string autoPlay = animationManager->getAutoPlaySequenceName();
    if (!autoPlay.empty()) {
        animationManager->runAnimationsForSequenceNamed(autoPlay);
    }
    if (auto* listener = dynamic_cast<NodeLoaderListener*>(root)) {
        listener->onNodeLoaded(root, library->getNodeLoader(document["root"]["class"].asString()));
    }
    return root;
}

// Makes one node and everything below it, and answers null once anything in that subtree has
// failed. The loader creates the node and applies its properties, then the node is named, its
// children are built and attached, its member is bound and its listener is told. A child therefore
// finishes all its steps, binding and notification included, before it is added to its parent.
Node* SceneReader::build(const Value& entry, Node* parent, const std::string& path,
                         const Size& parentSize) {
    if (entry.getType() != Value::Type::Map) {
        fail(path, std::string("a node is an object, found ") + SceneValues::describe(entry));
        return nullptr;
    }
    NodeProperties properties(entry.asValueMap(), path, parentSize);
    auto className = properties.requireString("class");
    if (!className) {
        fail(path, properties.getFault());
        return nullptr;
    }
    NodeLoader* loader = library->getNodeLoader(*className);
    if (loader == nullptr) {
        fail(path, "unknown node class '" + *className + "'");
        return nullptr;
    }
    // Read before the node is made, so its own faults are reported first.
    const Value* memberValue = properties.get("member");
    const Value* children = properties.get("children");
    Binding member;
    std::string fault;
    if (memberValue != nullptr && !readBinding(*memberValue, "member", member, fault)) {
        fail(path, "'member': " + fault);
        return nullptr;
    }
    if (children != nullptr && children->getType() != Value::Type::Vector) {
        fail(path, "'children' must be an array");
        return nullptr;
    }
    Node* node = loader->loadNode(parent, properties, *this);
    // The root is recorded before its children are built, since their members and selectors are
    // bound to it by default. Its user object is the animation manager, so the manager can be
    // reached from the returned node.
    if (parent == nullptr && node != nullptr) {
        rootNode = node;
        animationManager->setRootNode(node);
        node->setUserObject(animationManager.get());
    }
    // A node a loader built for itself may have failed already; its fault is the one logged.
    if (node == nullptr || properties.hasFault() || failed) {
        fail(path, properties.getFault());
        return nullptr;
    }
    // Has to wait until the loader is done, since a key counts as known once something has asked
    // for it. "class", "member" and "children" were asked for above, so a loader need not deal
    // with them.
    std::vector<std::string> unread = properties.getUnreadKeys();
    if (!unread.empty()) {
        fail(path, "unknown property '" + unread.front() + "' for class '" + *className + "'");
        return nullptr;
    }
    // Nodes sharing a name are all kept. That is no failure in itself; readTimeline rejects the
    // name if a track uses it.
    if (!node->getName().empty()) {
        namedNodes[node->getName()].push_back(node);
    }
    if (children != nullptr) {
        const ValueVector& list = children->asValueVector();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The child is given this node's content size as its parent size, so the loader must
            // have set the size by now.
            Node* child =
                build(list[i], node, path + "/" + segmentOf(list[i], i), node->getContentSize());
            if (child == nullptr) {
                return nullptr;
            }
            // Passing the order the child already has keeps what its loader set.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    // Comes after the children, so whoever takes the member receives a node whose subtree is
    // complete.
    if (memberValue != nullptr) {
        bindMember(node, *className, member, path);
    }
    // The root is skipped here because readNodeGraphFromData notifies it after the timelines.
    if (parent != nullptr) {
        if (auto* listener = dynamic_cast<NodeLoaderListener*>(node)) {
            listener->onNodeLoaded(node, loader);
        }
    }
    return node;
}

// Reads the form shared by members and selectors. The string "play" becomes the name "play" with
// the target "root"; {"name": "play", "target": "owner"} names the owner instead, and an object
// without "target" also means the root. `what` is used for the fault text alone.
bool SceneReader::readBinding(const Value& value, const std::string& what, Binding& out,
                              std::string& fault) const {
    if (value.getType() == Value::Type::String) {
        out = Binding{value.asString(), "root"};
    } else if (value.getType() == Value::Type::Map &&
               value["name"].getType() == Value::Type::String &&
               strayKey(value.asValueMap(), {"name", "target"}).empty()) {
        out = Binding{value["name"].asString(), value["target"].asString("root")};
    } else {
        fault = "a " + what + " is a name or {\"name\": …, \"target\": \"root\" | \"owner\"}";
        return false;
    }
    if (out.name.empty()) {
        fault = "the " + what + " name is empty";
        return false;
    }
    if (out.target != "root" && out.target != "owner") {
        fault = "unknown target '" + out.target + "' (\"root\" or \"owner\")";
        return false;
    }
    return true;
}

// A missing target is reported here as a problem, not a failure. Callers get null and skip their
// own message, so the same trouble is not logged twice.
Ref* SceneReader::targetOf(const Binding& binding, const std::string& path) {
    Ref* target = binding.target == "owner" ? owner : static_cast<Ref*>(rootNode);
    if (target == nullptr) {
        problem(path, "'" + binding.name + "' is bound to the owner, but the read has none");
    }
    return target;
}

// Offers the node to the target, and a refusal ends as a logged problem with the graph kept.
void SceneReader::bindMember(Node* node, const std::string& className, const Binding& binding,
                             const std::string& path) {
    Ref* target = targetOf(binding, path);
    if (target == nullptr) {
        return;
    }
    auto* assigner = dynamic_cast<MemberAssigner*>(target);
    bool taken = assigner != nullptr && assigner->onAssignMember(target, binding.name, node);
    // The fallback goes one way: a member meant for the root may end at the owner, but one meant
    // for the owner is never offered to the root. The last test avoids asking the same object
    // twice.
    if (!taken && binding.target == "root" && owner != nullptr && owner != target) {
        // A member the root does not take may be the owner's.
        auto* ownerAssigner = dynamic_cast<MemberAssigner*>(owner);
        taken =
            ownerAssigner != nullptr && ownerAssigner->onAssignMember(owner, binding.name, node);
    }
    if (!taken) {
        problem(path, "member '" + binding.name + "' (" + className + ") was not taken by its " +
                          binding.target);
    }
}

template <typename Handler, typename Ask>
Handler SceneReader::resolveSelector(NodeProperties& properties, const char* kind, Ask ask) {
    const Value* value = properties.get("selector");
    Binding binding;
    std::string fault;
    if (value == nullptr) {
        return nullptr;
    }
    if (!readBinding(*value, "selector", binding, fault)) {
        properties.failKey("selector", fault);
        return nullptr;
    }
    Ref* target = targetOf(binding, properties.getPath());
    // The cast gives null both for a null target and for one that is no resolver, so the two need
    // no separate test until the report below.
    auto* resolver = dynamic_cast<SelectorResolver*>(target);
    Handler handler = resolver != nullptr ? ask(*resolver, target, binding.name) : nullptr;
    if (!handler && target != nullptr) {
        reportProblem(properties, std::string(kind) + " selector '" + binding.name +
                                      "' was not resolved by its " + binding.target);
    }
    return handler;
}

std::function<void(Ref*)> SceneReader::resolveMenuItemSelector(NodeProperties& properties) {
    return resolveSelector<std::function<void(Ref*)>>(
        properties, "menu item",
        [](SelectorResolver& resolver, Ref* target, const std::string& name) {
            return resolver.onResolveMenuItemSelector(target, name);
        });
}

std::function<void(Ref*, ControlEvent)> SceneReader::resolveControlSelector(
    NodeProperties& properties) {
    return resolveSelector<std::function<void(Ref*, ControlEvent)>>(
        properties, "control",
        [](SelectorResolver& resolver, Ref* target, const std::string& name) {
            return resolver.onResolveControlSelector(target, name);
        });
}

// Lets a loader build a node held under a key of its own entry, with the same checks as an
// ordinary child. Null means either that the key is absent or that the build failed. A loader may
// ignore the difference, because the failure is remembered and the enclosing build stops on it.
// The node is not attached to `parent` here.
Node* SceneReader::readChildNode(NodeProperties& properties, const std::string& key, Node* parent,
                                 const Size& parentSize) {
    const Value* entry = properties.get(key);
    if (entry == nullptr) {
        return nullptr;
    }
    return build(*entry, parent, properties.getPath() + "/" + key, parentSize);
}

void SceneReader::reportProblem(const NodeProperties& properties, const std::string& text) {
    problem(properties.getPath(), text);
}

bool SceneReader::readTimelines(const Value& list) {
    if (list.getType() != Value::Type::Vector) {
        fail("timelines", "'timelines' must be an array");
        return false;
    }
    const ValueVector& entries = list.asValueVector();
    int autoPlays = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A named timeline gives a path such as "timelines/idle", an unnamed one its index, such
        // as "timelines/2".
        std::string name = entries[i]["name"].asString();
        if (!readTimeline(entries[i], "timelines/" + (name.empty() ? std::to_string(i) : name))) {
            return false;
        }
        // Counted after readTimeline has checked that the value is a boolean or absent.
        autoPlays += entries[i]["autoPlay"].asBool() ? 1 : 0;
    }
    if (autoPlays > 1) {
        fail("timelines", "more than one timeline has \"autoPlay\"");
        return false;
    }
    // Checked once all are read, so a timeline may name one that comes later.
    for (const Value& entry : entries) {
        const std::string next = entry["next"].asString();
        if (!next.empty() && !animationManager->hasSequence(next)) {
            fail("timelines/" + entry["name"].asString(),
                 "'next' names no timeline: '" + next + "'");
            return false;
        }
    }
    return true;
}

// Checks one timeline in full before handing it to the animation manager, so a faulty one is never
// added. Timelines accepted earlier do stay in the manager, but the failed read returns no graph.
bool SceneReader::readTimeline(const Value& entry, const std::string& path) {
    if (entry.getType() != Value::Type::Map) {
        fail(path, "a timeline is an object");
        return false;
    }
    std::string stray =
        strayKey(entry.asValueMap(), {"name", "length", "autoPlay", "next", "tracks", "callbacks"});
    if (!stray.empty()) {
        fail(path, "unknown key '" + stray + "'");
        return false;
    }
    Timeline timeline;
    std::string fault;
    if (entry["name"].getType() != Value::Type::String || entry["name"].asString().empty()) {
        fail(path, "missing required field 'name'");
        return false;
    }
    timeline.name = entry["name"].asString();
    // Finds the timelines added so far in this read, so the later of two equal names is the one
    // reported.
    if (animationManager->hasSequence(timeline.name)) {
        fail(path, "two timelines are named '" + timeline.name + "'");
        return false;
    }
    const Value& autoPlay = entry["autoPlay"];
    const Value& next = entry["next"];
    if ((!autoPlay.isNull() && autoPlay.getType() != Value::Type::Boolean) ||
        (!next.isNull() && next.getType() != Value::Type::String)) {
        fail(path, "'autoPlay' is true or false and 'next' a timeline name");
        return false;
    }
    timeline.autoPlay = autoPlay.asBool();
    timeline.next = next.asString();

    // The latest time seen in the tracks and callbacks. It becomes the duration when "length" is
    // absent, and the least length allowed when it is given.
    float end = 0;
    const Value& tracks = entry["tracks"];
    if (!tracks.isNull() && tracks.getType() != Value::Type::Vector) {
        fail(path, "'tracks' must be an array");
        return false;
    }
    for (std::size_t t = 0; t < tracks.asValueVector().size(); ++t) {
        const Value& track = tracks.asValueVector()[t];
        std::string where = path + "/tracks[" + std::to_string(t) + "]";
        if (track.getType() != Value::Type::Map ||
            !strayKey(track.asValueMap(), {"node", "property", "keyframes"}).empty()) {
            fail(where, "a track is {\"node\", \"property\", \"keyframes\"}");
            return false;
        }
        TimelineTrack made;
        std::string nodeName = track["node"].asString();
        auto found = namedNodes.find(nodeName);
        // An ambiguous name is refused, as picking one of the nodes would animate whichever was
        // built first.
        if (found != namedNodes.end() && found->second.size() > 1) {
            fail(where, "more than one node is named '" + nodeName + "'");
            return false;
        }
        // "root" stands for the root node unless some node really has that name, in which case the
        // named node wins.
        made.node = found != namedNodes.end() ? found->second.front()
                                              : (nodeName == "root" ? rootNode : nullptr);
        if (made.node == nullptr) {
            fail(where, "no node is named '" + nodeName + "'");
            return false;
        }
        if (!readProperty(track["property"], made.property)) {
            fail(where, "'property' is one of position, scale, rotation, opacity, visible");
            return false;
        }
        // Positions are resolved against the size of the node's parent. The root has not been
        // given a parent yet, so the size passed to the read is used for it.
        Size parentSize =
            made.node->getParent() ? made.node->getParent()->getContentSize() : rootParentSize;
        const Value& keys = track["keyframes"];
        if (keys.getType() != Value::Type::Vector || keys.asValueVector().empty()) {
            fail(where, "'keyframes' must be a non-empty array");
            return false;
        }
        for (std::size_t k = 0; k < keys.asValueVector().size(); ++k) {
            const Value& key = keys.asValueVector()[k];
            std::string at = where + "/keyframes[" + std::to_string(k) + "]";
            TimelineKeyframe frame;
            // "time" and "value" are required, while "easing" may be left out.
            if (key.getType() != Value::Type::Map ||
                !strayKey(key.asValueMap(), {"time", "value", "easing"}).empty() ||
                key["time"].isNull() || key["value"].isNull()) {
                fail(at, "a keyframe is {\"time\", \"value\", \"easing\"}");
                return false;
            }
            if (!readTime(key["time"], frame.time, fault) ||
                !readKeyframeValue(key["value"], made.property, parentSize, frame.value, fault) ||
                (!key["easing"].isNull() && !readEasing(key["easing"], frame, fault))) {
                fail(at, fault);
                return false;
            }
            // Equal times are allowed, so a value can jump: times 0, 1, 1 pass, but 0, 1, 0.5
            // fail. Order is checked within a track, not across tracks.
            if (!made.keyframes.empty() && frame.time < made.keyframes.back().time) {
                fail(at, "keyframes must come in time order");
                return false;
            }
            end = std::max(end, frame.time);
            made.keyframes.push_back(frame);
        }
        timeline.tracks.push_back(std::move(made));
    }

    const Value& callbacks = entry["callbacks"];
    if (!callbacks.isNull() && callbacks.getType() != Value::Type::Vector) {
        fail(path, "'callbacks' must be an array");
        return false;
    }
    for (std::size_t c = 0; c < callbacks.asValueVector().size(); ++c) {
        const Value& call = callbacks.asValueVector()[c];
        std::string where = path + "/callbacks[" + std::to_string(c) + "]";
        TimelineCallback made;
        Binding binding;
        // The shape is tested first, before the time and selector are read. A wrong shape leaves
        // no fault text, which is why the message below has a general sentence to fall back on.
        if (call.getType() != Value::Type::Map ||
            !strayKey(call.asValueMap(), {"time", "selector"}).empty() ||
            !readTime(call["time"], made.time, fault) ||
            !readBinding(call["selector"], "selector", binding, fault)) {
            fail(where, fault.empty() ? "a callback is {\"time\", \"selector\"}" : fault);
            return false;
        }
        made.name = binding.name;
        Ref* target = targetOf(binding, where);
        auto* resolver = dynamic_cast<SelectorResolver*>(target);
        made.handler = resolver != nullptr
                           ? resolver->onResolveCallFuncSelector(target, binding.name)
                           : nullptr;
        // An unresolved callback does not stop the load. It is still added, with an empty handler,
        // and its time still counts towards the duration.
        if (!made.handler && target != nullptr) {
            problem(where, "callback selector '" + binding.name + "' was not resolved by its " +
                               binding.target);
        }
        end = std::max(end, made.time);
        timeline.callbacks.push_back(std::move(made));
    }

    // With the last keyframe at 2 and a callback at 2.5, the duration is 2.5. A "length" of 3
    // would extend it to 3, and a "length" of 2 would fail.
    timeline.duration = end;
    if (!entry["length"].isNull()) {
        if (!readTime(entry["length"], timeline.duration, fault)) {
            fail(path, "'length': " + fault);
            return false;
        }
        if (timeline.duration < end) {
            fail(path, "'length' is shorter than the last keyframe or callback");
            return false;
        }
    }
    animationManager->addTimeline(std::move(timeline));
    return true;
}

// Logs the first failure of a read and ignores the rest. Since build calls it again at each level
// while a failure travels up, the innermost and most precise path is the one shown. An empty path
// means the fault concerns the file as a whole.
void SceneReader::fail(const std::string& path, const std::string& fault) {
    if (failed) {
        return;
    }
    failed = true;
    if (path.empty()) {
        logError("scene file '%s': %s", printableText(filename).c_str(),
                 printableText(fault).c_str());
    } else {
        logError("scene file '%s': %s: %s", printableText(filename).c_str(),
                 printableText(path).c_str(), printableText(fault).c_str());
    }
}

// Leaves `failed` alone, so the read goes on and several problems can be logged for one file.
void SceneReader::problem(const std::string& path, const std::string& text) {
    logError("scene file '%s': %s: %s", printableText(filename).c_str(),
             printableText(path).c_str(), printableText(text).c_str());
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/files/Value.h"
#include "engine/math/Geometry.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeLoaderLibrary.h"
#include "engine/widgets/Control.h"

namespace engine {

class Node;
class NodeProperties;
class Scene;

// Reads a scene file (JSON, see docs/scene-files.md) into a node tree. The root is made by the
// loader registered in the library under the root's class name, the children likewise; named
// nodes are handed to the MemberAssigner of their target (the root, or the owner given to the
// read) as they are met, menu items and buttons get their handlers from the target's
// SelectorResolver, the timelines go to a fresh AnimationManager attached to the root, and the
// root's NodeLoaderListener hears last. A file that is missing or malformed, names an unknown
// class or lacks a required field gives one error line naming the file, the node path and the
// fault, and answers null; a member or selector its target does not take gives one error line and
// the load goes on. The answered root is autoreleased and not yet added anywhere.
// The reader keeps a counted reference to its library; it may be released as soon as the read
// returns (the root keeps its animation manager). Main thread.
class SceneReader : public Ref {
public:
    explicit SceneReader(NodeLoaderLibrary* library);
    static SceneReader* create(NodeLoaderLibrary* library);

    // `filename` is found through FileUtils; a name "X.ccbi" that the file-name lookup table does
    // not map is looked for as "ccb/X.json". Relative sizes and positions of the root are measured
    // against `parentSize`, the window size when not given.
    Node* readNodeGraphFromFile(const std::string& filename, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const std::string& filename, Ref* owner, const Size& parentSize);
    // The same for text in memory; `name` stands for the file in error lines.
    Node* readNodeGraphFromData(const char* data, std::size_t size, const std::string& name,
                                Ref* owner, const Size& parentSize);
    // A new scene holding the file's root (the scene is the owner); an empty scene when the file
    // fails.
    Scene* createSceneWithNodeGraphFromFile(const std::string& filename);

    // Of the last read (null before).
    AnimationManager* getAnimationManager() const { return animationManager.get(); }
    Node* getRootNode() const { return rootNode; }
    Ref* getOwner() const { return owner; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return library.get(); }

    // For loaders: the handler the entry's "selector" names (a name, or {"name": …, "target":
    // "root" | "owner"}), or null after an error line when none is given for it.
    std::function<void(Ref*)> resolveMenuItemSelector(NodeProperties& properties);
    std::function<void(Ref*, ControlEvent)> resolveControlSelector(NodeProperties& properties);
    // For loaders of classes that hold a node of their own (a scroll view's container): builds
    // the node entry under `key` as a child of `parent` in every respect but being added, which
    // is the loader's to do. Null when the key is absent or the entry fails (the load then
    // fails).
    Node* readChildNode(NodeProperties& properties, const std::string& key, Node* parent,
                        const Size& parentSize);
    // For loaders: one error line about the node, the load goes on.
    void reportProblem(const NodeProperties& properties, const std::string& problem);

private:
    struct Binding {
        std::string name;
        std::string target;
    };

    Node* build(const Value& entry, Node* parent, const std::string& path, const Size& parentSize);
    bool readBinding(const Value& value, const std::string& what, Binding& out,
                     std::string& fault) const;
    // The object a binding's target names, or null after a problem line.
    Ref* targetOf(const Binding& binding, const std::string& path);
    // Reads the entry's "selector" and asks the target's SelectorResolver through `ask`.
    template <typename Handler, typename Ask>
    Handler resolveSelector(NodeProperties& properties, const char* kind, Ask ask);
    void bindMember(Node* node, const std::string& className, const Binding& binding,
                    const std::string& path);
    bool readTimelines(const Value& list);
    bool readTimeline(const Value& entry, const std::string& path);
    void fail(const std::string& path, const std::string& fault);
    void problem(const std::string& path, const std::string& text);

    RefPtr<NodeLoaderLibrary> library;
    RefPtr<AnimationManager> animationManager;
    Ref* owner = nullptr;
    Node* rootNode = nullptr;
    Size rootParentSize;
    std::string filename;
    bool failed = false;
    // Nodes by their "name", for the timelines' tracks.
    std::map<std::string, std::vector<Node*>> namedNodes;
};

}  // namespace engine

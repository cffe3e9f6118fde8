#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/files/Value.h"

namespace engine {
class Node;
}

// The JSON message bridge to the Java side. A message is one object: "calling_method_name" and,
// only when there are parameters, "calling_method_params" (string values), written compactly with
// every non-ASCII character escaped. Outgoing messages go to the installed JavaBridge.
// Main thread only, except `receiveMessage`, which may be called from any thread.
class MessageBridge {
public:
    using Params = std::map<std::string, std::string>;
    // Gets the message's parameters: objects as maps, arrays as vectors, every scalar as text.
    using Callback = std::function<void(engine::Node* target, const engine::Value& params)>;

    // Fire and forget; an empty name sends nothing, and so do texts that are not UTF-8.
    static void sendMessage(const std::string& name);
    static void sendMessage(const std::string& name, const Params& params);
    // The message's JSON text, or "" when it cannot be sent.
    static std::string encodeMessage(const std::string& name, const Params* params);

    // The callback runs as an action of `target` on the main thread, so it never outlives the
    // node; the registry holds a reference to the target until the entry is replaced or removed.
    static void registerCallback(const std::string& name, engine::Node* target, Callback callback);
    static void unregisterCallback(const std::string& name);

    // Text that is not valid JSON is reported on standard error and changes nothing.
    static void receiveMessage(const std::string& json);
};

/*
 * Turns named messages into JSON for the Java side, and JSON from there into callbacks on nodes.
 * Sending encodes and delivers at once on the caller's thread. Receiving parses and converts on
 * the calling thread, then posts to the main thread, where dispatch looks up the name and starts
 * an action on the registered target. The registry is therefore touched on the main thread only
 * and has no lock.
 */
#include "MessageBridge.h"

#include <jansson.h>

#include <cstdlib>
#include <memory>

#include "JavaBridge.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace {

struct JsonDeleter {
    // Gives back one reference; Jansson frees the value, with its members, when the last one goes.
    void operator()(json_t* json) const { json_decref(json); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

struct Registration {
    engine::RefPtr<engine::Node> target;
    MessageBridge::Callback callback;
};

std::map<std::string, Registration>& registry() {
    static std::map<std::string, Registration> entries;
    return entries;
}

// Every scalar reaches the game as text, the way the Java side wrote it.
engine::Value toValue(const json_t* json) {
    // Recurses through objects and arrays. The number 3 becomes "3", true becomes "1", false "0",
    // and null an empty text.
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            engine::ValueMap map;
            const char* key;
            json_t* member;
            json_object_foreach(const_cast<json_t*>(json), key, member) {
                map.emplace(key, toValue(member));
            }
            return engine::Value(std::move(map));
        }
        case JSON_ARRAY: {
            engine::ValueVector vector;
            std::size_t index;
            json_t* item;
            json_array_foreach(const_cast<json_t*>(json), index, item) {
                vector.push_back(toValue(item));
            }
            return engine::Value(std::move(vector));
        }
        case JSON_STRING:
            return engine::Value(std::string(json_string_value(json), json_string_length(json)));
        case JSON_INTEGER:
        case JSON_REAL: {
            // JSON_ENCODE_ANY is needed because json_dumps otherwise accepts only an object or
            // array at the top. The text it returns belongs to the caller, hence the free below.
            char* text = json_dumps(json, JSON_ENCODE_ANY);
            engine::Value value(std::string(text != nullptr ? text : ""));
            std::free(text);
            return value;
        }
        case JSON_TRUE:
            return engine::Value("1");
        case JSON_FALSE:
            return engine::Value("0");
        case JSON_NULL:
            break;
    }
    return engine::Value("");
}

void dispatch(const std::string& name, const engine::Value& params) {
    // A message nobody has registered for is dropped silently.
    auto found = registry().find(name);
    if (found == registry().end()) {
        return;
    }
    // Copies, so the callback may unregister itself or register others.
    engine::RefPtr<engine::Node> target = found->second.target;
    MessageBridge::Callback callback = found->second.callback;
    // The action holds its own copies of the callback and parameters, since it may run after this
    // function has returned.
    target->runAction(
        engine::CallFunc::create([target, callback, params] { callback(target.get(), params); }));
}

void deliver(const std::string& json) {
    // An empty text is how encodeMessage reports failure, so nothing is sent for it. Without an
    // installed bridge the message is lost, not queued.
    JavaBridge* bridge = JavaBridge::getInstalled();
    if (!json.empty() && bridge != nullptr) {
        bridge->receiveCppMessage(json);
    }
}

}  // namespace

std::string MessageBridge::encodeMessage(const std::string& name, const Params* params) {
    if (name.empty()) {
        return "";
    }
    JsonPtr message(json_object());
    // Jansson checks the bytes and returns null when they are not valid UTF-8.
    json_t* nameValue = json_stringn(name.data(), name.size());
    if (nameValue == nullptr) {
        engine::logError("MessageBridge: message name is not UTF-8, not sent");
        return "";
    }
    // Takes over the reference to nameValue, so it must not be released here.
    json_object_set_new(message.get(), "calling_method_name", nameValue);
    if (params != nullptr && !params->empty()) {
        json_t* object = json_object();
        // Attached before it is filled: from here the message owns it, and the early return below
        // releases everything through JsonPtr.
        json_object_set_new(message.get(), "calling_method_params", object);
        for (const auto& [key, value] : *params) {
            json_t* text = json_stringn(value.data(), value.size());
            // The set call takes over `text` even when it fails, so neither path has to release
            // it. One bad parameter cancels the whole message.
            if (text == nullptr ||
                json_object_setn_new(object, key.data(), key.size(), text) != 0) {
                engine::logError("MessageBridge: parameter \"%s\" of \"%s\" is not UTF-8, not sent",
                                 key.c_str(), name.c_str());
                return "";
            }
        }
    }
    // The name startRate without parameters gives {"calling_method_name":"startRate"}.
    char* text = json_dumps(message.get(), JSON_ENSURE_ASCII | JSON_COMPACT);
    std::string result(text != nullptr ? text : "");
    std::free(text);
    return result;
}

void MessageBridge::sendMessage(const std::string& name) {
    deliver(encodeMessage(name, nullptr));
}

void MessageBridge::sendMessage(const std::string& name, const Params& params) {
    deliver(encodeMessage(name, &params));
}

void MessageBridge::registerCallback(const std::string& name, engine::Node* target,
                                     Callback callback) {
    if (target == nullptr || !callback) {
        engine::logError("MessageBridge: callback for \"%s\" needs a target and a function",
                         name.c_str());
        return;
    }
    // A second registration under the same name replaces the first and lets go of its target.
    registry()[name] = Registration{target, std::move(callback)};
}

void MessageBridge::unregisterCallback(const std::string& name) {
    registry().erase(name);
}

void MessageBridge::receiveMessage(const std::string& json) {
    json_error_t error;
    JsonPtr message(json_loadb(json.data(), json.size(), 0, &error));
    if (!message) {
        engine::logError("error: on line %d: %s", error.line, error.text);
        return;
    }
    // Both Jansson calls pass null along, so a top-level array, a missing name and a name that is
    // not a string all end at the test below.
    const char* name = json_string_value(json_object_get(message.get(), "calling_method_name"));
    if (name == nullptr) {
        return;
    }
    const json_t* params = json_object_get(message.get(), "calling_method_params");
    // Absent parameters reach the callback as an empty map, but an explicit null arrives as empty
    // text.
    engine::Value value = params != nullptr ? toValue(params) : engine::Value(engine::ValueMap());
    // The name is copied because it points into `message`, which is freed on return. The callback
    // is looked up only when the posted task runs, so registrations made or removed in the
    // meantime count.
    engine::MainThreadQueue::getInstance().post(
        [name = std::string(name), value = std::move(value)] { dispatch(name, value); });
}

/*
 * Parses text with jansson, then copies the resulting tree depth first into the engine's own Value
 * tree. The jansson tree lives only within `parse`, which releases it once the copy is made, so
 * later users of the result need not know the library.
 */
#include "engine/scenefile/JsonDocument.h"

#include <jansson.h>

namespace engine {

namespace {

Value toValue(const json_t* json) {
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            ValueMap map;
            const char* key = nullptr;
            json_t* member = nullptr;
            // jansson's iteration macro takes a non-const object.
            json_object_foreach(const_cast<json_t*>(json), key, member) {
                map.emplace(key, toValue(member));
            }
            return Value(std::move(map));
        }
        case JSON_ARRAY: {
            ValueVector items;
            items.reserve(json_array_size(json));
            for (std::size_t i = 0; i < json_array_size(json); ++i) {
                items.push_back(toValue(json_array_get(json, i)));
            }
            return Value(std::move(items));
        }
        case JSON_STRING:
            return Value(std::string(json_string_value(json), json_string_length(json)));
        case JSON_INTEGER:
            return Value(static_cast<long long>(json_integer_value(json)));
        case JSON_REAL:
            return Value(json_real_value(json));
        case JSON_TRUE:
            return Value(true);
        case JSON_FALSE:
            return Value(false);
        case JSON_NULL:
            break;
    }
    return Value();
}

}  // namespace

bool JsonDocument::parse(const char* data, std::size_t size, Value& out, std::string& fault) {
    json_error_t error;
    // JSON_DECODE_ANY admits a bare value such as `5` at the top, which jansson otherwise refuses.
    // JSON_REJECT_DUPLICATES makes a repeated key a parse failure, so the `emplace` in `toValue`
    // can't silently drop a second value.
    json_t* root = json_loadb(data, size, JSON_REJECT_DUPLICATES | JSON_DECODE_ANY, &error);
    if (root == nullptr) {
        fault = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
                ": " + error.text;
        return false;
    }
    // `out` is written only on success. The copy must be complete before the release below frees
    // the strings and members it reads.
    out = toValue(root);
    json_decref(root);
    return true;
}

}  // namespace engine

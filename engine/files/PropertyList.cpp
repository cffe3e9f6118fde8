/*
 * Turns XML text into a tree of `Value` and back. `parse` lets tinyxml2 build the whole document,
 * checks that <plist> holds a single element and hands that to a `Reader`, which descends through
 * nested dictionaries and arrays and copies what it finds, so the result outlives the document. A
 * failure is logged where it is found and then passed upwards as false. `write` goes the other
 * way: `writeValue` walks the tree and feeds a printer in document order.
 */
#include "engine/files/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/Base64.h"

namespace engine {

namespace {

// Null text, which tinyxml2 gives for an element without text, and text of blanks alone both
// become "". For " 42\n" the first kept index is 1 and the last is 2, so two characters are
// copied.
std::string trimmed(const char* text) {
    std::string value = text ? text : "";
    const char* blanks = " \t\r\n";
    std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// Line breaks and indentation inside <data> are usual; the decoder skips them.
bool decodeData(const char* text, std::string& out) {
    const std::string_view payload = text != nullptr ? text : "";
    std::vector<std::uint8_t> bytes;
    if (!decodeBase64(payload.data(), payload.size(), bytes)) {
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Recursive descent over the elements: `read` picks a form by tag, and the container readers call
// `read` again for their members. `out` is assigned only on success, and the callers of a failed
// `read` return false without logging, which keeps it to one error line per document.
class Reader {
public:
    explicit Reader(const std::string& name) : name(name) {}

    // Recursion is bounded: tinyxml2 refuses documents nested deeper than
    // TINYXML2_MAX_ELEMENT_DEPTH before we see them.
    bool read(const tinyxml2::XMLElement* element, Value& out) {
        const char* tag = element->Name();
        if (std::strcmp(tag, "dict") == 0) {
            return readDict(element, out);
        }
        if (std::strcmp(tag, "array") == 0) {
            return readArray(element, out);
        }
        // An empty <string/> has no text node, so `GetText` returns null; it is read as an empty
        // string, not as an error.
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            const char* text = element->GetText();
            out = Value(std::string(text ? text : ""));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            return readInteger(element, out);
        }
        if (std::strcmp(tag, "real") == 0) {
            return readReal(element, out);
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            // Only "true" and "false" reach this line, so the first letter is enough to tell them
            // apart.
            out = Value(tag[0] == 't');
            return true;
        }
        if (std::strcmp(tag, "data") == 0) {
            std::string bytes;
            if (!decodeData(element->GetText(), bytes)) {
                return fail(element, "<data> is not base64");
            }
            out = Value(std::move(bytes));
            return true;
        }
        return fail(element, std::string("unknown element <") + tag + ">");
    }

    // Returns false so that a reader can log and give up in one statement. It is public because
    // `parse` also reports faults of the <plist> element through it.
    bool fail(const tinyxml2::XMLElement* element, const std::string& what) {
        logError("property list '%s', line %d: %s", name.c_str(), element->GetLineNum(),
                 what.c_str());
        return false;
    }

private:
    // Keys and values are siblings in XML, so each round takes two elements. For <key>, <integer>,
    // <key>, <string>, `child` starts on the first key, is moved to the integer at the end of the
    // body, and the loop step then lands on the second key.
    bool readDict(const tinyxml2::XMLElement* element, Value& out) {
        ValueMap map;
        for (auto* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0) {
                return fail(child, "dictionary entry without a <key>");
            }
            const char* key = child->GetText();
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            if (valueElement == nullptr) {
                return fail(child, "<key> without a value");
            }
            Value value;
            if (!read(valueElement, value)) {
                return false;
            }
            // A repeated key overwrites the earlier value, so the last one wins. A <key> without
            // text is stored under the empty name.
            map[key ? key : ""] = std::move(value);
            child = valueElement;
        }
        out = Value(std::move(map));
        return true;
    }

    // Members keep their document order. One bad member fails the whole array, and `out` stays as
    // it was.
    bool readArray(const tinyxml2::XMLElement* element, Value& out) {
        ValueVector vector;
        for (auto* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            Value value;
            if (!read(child, value)) {
                return false;
            }
            vector.push_back(std::move(value));
        }
        out = Value(std::move(vector));
        return true;
    }

    // Trimming matters for trailing blanks: `strtoll` skips leading ones but would stop at a line
    // break after the digits, and the end check would then refuse the number.
    bool readInteger(const tinyxml2::XMLElement* element, Value& out) {
        std::string text = trimmed(element->GetText());
        // `strtoll` sets `errno` on overflow but does not clear it on success, so a value left by
        // an earlier call would look like a failure here.
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(text.c_str(), &end, 10);
        // Empty text needs its own test, because `strtoll` answers 0 for it with `end` already on
        // the terminator. "12abc" leaves `end` on 'a', and 9223372036854775808 is one too large
        // and sets `errno`.
        if (text.empty() || *end != '\0' || errno != 0) {
            return fail(element, "<integer> '" + text + "' is not a 64-bit integer");
        }
        out = Value(value);
        return true;
    }

    // Works like `readInteger` but does not look at `errno`: text beyond the range of a double
    // keeps what `strtod` returns, so "1e999" is read as infinity.
    bool readReal(const tinyxml2::XMLElement* element, Value& out) {
        std::string text = trimmed(element->GetText());
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') {
            return fail(element, "<real> '" + text + "' is not a number");
        }
        out = Value(value);
        return true;
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& name;
};

// Writes one value and, through recursion, what it contains. A string that was read from <data> or
// <date> is written as <string>, since `Value` does not record which element it came from.
void writeValue(tinyxml2::XMLPrinter& printer, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Null:
            break;
        case Value::Type::Boolean:
            printer.OpenElement(value.asBool() ? "true" : "false");
            printer.CloseElement();
            break;
        case Value::Type::Integer:
        case Value::Type::Real:
        case Value::Type::String:
            printer.OpenElement(value.getType() == Value::Type::Integer ? "integer"
                                : value.getType() == Value::Type::Real  ? "real"
                                                                        : "string");
            // `asString` supplies the text for the three types: plain decimal digits for an
            // integer and, for a real, a short form that reads back as the same double.
            printer.PushText(value.asString().c_str());
            printer.CloseElement();
            break;
        case Value::Type::Vector:
            printer.OpenElement("array");
            for (const Value& item : value.asValueVector()) {
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
        case Value::Type::Map:
            printer.OpenElement("dict");
            for (const auto& [key, item] : value.asValueMap()) {
                // The test must come before the key is written. A key with nothing after it would
                // make `readDict` refuse the document, or take the next <key> element for the
                // value.
                if (item.isNull()) {
                    continue;
                }
                printer.OpenElement("key");
                printer.PushText(key.c_str());
                printer.CloseElement();
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
    }
}

}  // namespace

// The checks run from the outside in: some bytes, well-formed XML, a root element, the name
// "plist", then exactly one child. Each failure logs and returns a null value.
Value PropertyList::parse(const char* data, std::size_t size, const std::string& name) {
    tinyxml2::XMLDocument document;
    if (data == nullptr || size == 0) {
        logError("property list '%s': empty", name.c_str());
        return Value();
    }
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        logError("property list '%s', line %d: %s", name.c_str(), document.ErrorLineNum(),
                 document.ErrorName());
        return Value();
    }
    Reader reader(name);
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        logError("property list '%s': no root element", name.c_str());
        return Value();
    }
    if (std::strcmp(root->Name(), "plist") != 0) {
        reader.fail(root, std::string("root is <") + root->Name() + ">, not <plist>");
        return Value();
    }
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (top == nullptr || top->NextSiblingElement() != nullptr) {
        reader.fail(root, "<plist> must hold exactly one value");
        return Value();
    }
    Value result;
    if (!reader.read(top, result)) {
        return Value();
    }
    return result;
}

// A null `root` leaves <plist> without a child, a document that `parse` does not accept.
std::string PropertyList::write(const Value& root) {
    tinyxml2::XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    writeValue(printer, root);
    printer.CloseElement();
    // `CStrSize` counts the terminating zero, which must not become part of the string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

}  // namespace engine

/*
 * Builds a tree of property-list values and turns it into indented XML text. Each static maker
 * sets the kind and, for a scalar, the one field that goes with it, while arrays and dicts share
 * the entries vector that set and add fill. Children are taken by value, so changing a variable
 * after adding it does not alter the tree. toXml starts a recursive write in which all levels
 * append to the same string.
 */
#include "tools/assetgen/Plist.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Quotation marks pass unchanged, which is enough because the text only goes between tags, never
// into an attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Shortest text that reads back as the same double, and never locale-dependent.
std::string realText(double value) {
    // Whole numbers print without a fraction, so 2.0 becomes "2". The finite check and the size
    // limit keep the cast within what a long long can hold.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[40];
    // 0.1 is done at 6 digits, while a third needs 16. Seventeen significant digits identify any
    // finite double, so the last round is sure to match.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

}  // namespace

Plist Plist::string(std::string value) {
    Plist p;
    p.kind = Kind::String;
    p.text = std::move(value);
    return p;
}

Plist Plist::integer(long long value) {
    Plist p;
    p.kind = Kind::Integer;
    p.integerValue = value;
    return p;
}

Plist Plist::real(double value) {
    Plist p;
    p.kind = Kind::Real;
    p.realValue = value;
    return p;
}

Plist Plist::boolean(bool value) {
    Plist p;
    p.kind = Kind::Boolean;
    p.booleanValue = value;
    return p;
}

Plist Plist::array() {
    Plist p;
    p.kind = Kind::Array;
    return p;
}

Plist Plist::dict() {
    Plist p;
    p.kind = Kind::Dict;
    return p;
}

Plist& Plist::set(const std::string& key, Plist value) {
    // The key is not looked up first: setting the same key twice writes two entries.
    entries.emplace_back(key, std::move(value));
    return *this;
}

Plist& Plist::add(Plist value) {
    // Items carry an empty key, which the array branch of write skips.
    entries.emplace_back(std::string(), std::move(value));
    return *this;
}

void Plist::write(std::string& out, int depth) const {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    switch (kind) {
        case Kind::String:
            out += indent + "<string>" + escaped(text) + "</string>\n";
            break;
        case Kind::Integer:
            out += indent + "<integer>" + std::to_string(integerValue) + "</integer>\n";
            break;
        case Kind::Real:
            out += indent + "<real>" + realText(realValue) + "</real>\n";
            break;
        case Kind::Boolean:
            out += indent + (booleanValue ? "<true/>\n" : "<false/>\n");
            break;
        case Kind::Array:
            out += indent + "<array>\n";
            for (const auto& entry : entries) {
                entry.second.write(out, depth + 1);
            }
            out += indent + "</array>\n";
            break;
        case Kind::Dict:
            out += indent + "<dict>\n";
            for (const auto& entry : entries) {
                // The key gets two extra spaces to line up with its value, written one level
                // deeper.
                out += indent + "  <key>" + escaped(entry.first) + "</key>\n";
                entry.second.write(out, depth + 1);
            }
            out += indent + "</dict>\n";
            break;
    }
}

std::string Plist::toXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace assetgen

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// A property-list value to be written as XML: string, integer, real, boolean, array or dict.
// Dict entries keep the order they were added in, so the written file never changes by itself.
class Plist {
public:
    enum class Kind { String, Integer, Real, Boolean, Array, Dict };

    static Plist string(std::string value);
    static Plist integer(long long value);
    static Plist real(double value);
    static Plist boolean(bool value);
    static Plist array();
    static Plist dict();

    Kind getKind() const { return kind; }
    // Adds an entry to a dict (or an item to an array, `key` ignored); answers *this for chaining.
    Plist& set(const std::string& key, Plist value);
    Plist& add(Plist value);

    // The whole document: XML declaration, <plist version="1.0"> and this value.
    std::string toXml() const;

private:
    void write(std::string& out, int depth) const;

    Kind kind = Kind::String;
    std::string text;
    long long integerValue = 0;
    double realValue = 0;
    bool booleanValue = false;
    std::vector<std::pair<std::string, Plist>> entries;
};

}  // namespace assetgen

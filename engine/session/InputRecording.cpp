#include "engine/session/InputRecording.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kMagic = "jellyrun-input 1";

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};

constexpr KindName kKindNames[] = {
    {InputEvent::Kind::TouchBegan, "began"},
    {InputEvent::Kind::TouchMoved, "moved"},
    {InputEvent::Kind::TouchEnded, "ended"},
    {InputEvent::Kind::TouchCancelled, "cancelled"},
    {InputEvent::Kind::BackDown, "back down"},
    {InputEvent::Kind::BackUp, "back up"},
    {InputEvent::Kind::Background, "background"},
    {InputEvent::Kind::Foreground, "foreground"},
    {InputEvent::Kind::Text, "text"},
    {InputEvent::Kind::Backspace, "backspace"},
    {InputEvent::Kind::Return, "return"},
};

bool isTouch(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::TouchBegan || kind == InputEvent::Kind::TouchMoved ||
           kind == InputEvent::Kind::TouchEnded || kind == InputEvent::Kind::TouchCancelled;
}

std::string encodeText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

bool decodeText(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size() || std::sscanf(text.c_str() + i + 1, "%2x", &value) != 1) {
            return false;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// One event line; false when it does not parse.
bool parseEvent(const std::string& line, InputEvent& event) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string word;
    if (!(in >> event.frame >> word)) {
        return false;
    }
    if (word == "back") {
        std::string direction;
        in >> direction;
        word += " " + direction;
    }
    const KindName* match = nullptr;
    for (const KindName& k : kKindNames) {
        if (word == k.name) {
            match = &k;
        }
    }
    if (match == nullptr) {
        return false;
    }
    event.kind = match->kind;
    if (isTouch(event.kind)) {
        return static_cast<bool>(in >> event.touchId >> event.point.x >> event.point.y);
    }
    if (event.kind == InputEvent::Kind::Text) {
        std::string encoded;
        return (in >> encoded) && decodeText(encoded, event.text);
    }
    return true;
}

}  // namespace

bool InputRecording::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        logError("InputRecording: cannot open '%s'", path.c_str());
        return false;
    }
    std::string line;
    if (!std::getline(file, line) || line != kMagic) {
        logError("InputRecording: '%s' is not a recording (first line must be '%s')", path.c_str(),
                 kMagic);
        return false;
    }
    InputRecording loaded;
    int lineNumber = 1;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string key;
        in >> key;
        bool ok = true;
        if (key == "clock") {
            ok = static_cast<bool>(in >> loaded.clock);
        } else if (key == "seed") {
            ok = static_cast<bool>(in >> loaded.seed);
        } else if (key == "frames") {
            ok = static_cast<bool>(in >> loaded.frames);
        } else {
            InputEvent event;
            ok = parseEvent(line, event) &&
                 (loaded.events.empty() || loaded.events.back().frame <= event.frame);
            loaded.events.push_back(event);
        }
        if (!ok) {
            logError("InputRecording: '%s' line %d is not understood: %s", path.c_str(), lineNumber,
                     line.c_str());
            return false;
        }
    }
    *this = std::move(loaded);
    return true;
}

bool InputRecording::save(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    file.imbue(std::locale::classic());
    if (!file) {
        logError("InputRecording: cannot write '%s'", path.c_str());
        return false;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", clock);
    file << kMagic << "\nclock " << number << "\nseed " << seed << "\nframes " << frames << "\n";
    for (const InputEvent& event : events) {
        const char* name = "";
        for (const KindName& k : kKindNames) {
            if (k.kind == event.kind) {
                name = k.name;
            }
        }
        file << event.frame << ' ' << name;
        if (isTouch(event.kind)) {
            char point[64];
            std::snprintf(point, sizeof point, " %d %.9g %.9g", event.touchId,
                          static_cast<double>(event.point.x), static_cast<double>(event.point.y));
            file << point;
        } else if (event.kind == InputEvent::Kind::Text) {
            file << ' ' << encodeText(event.text);
        }
        file << '\n';
    }
    file.flush();
    if (!file) {
        logError("InputRecording: writing '%s' failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

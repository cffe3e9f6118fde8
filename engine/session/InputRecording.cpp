/*
 * Stores a run's clock, seed, length and input events as lines of text and reads them back.
 * Loading splits each line into words, parses it as a header or an event into a local recording,
 * then checks the events against the run's length. Only a recording that passes everything
 * replaces the object, so a failed load leaves it as it was. Saving uses the same name table and
 * the same touch test as parsing, which keeps the two directions in step. Both log an error line
 * when they return false.
 */
#include "engine/session/InputRecording.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"

namespace engine {

namespace {

// Compared with the whole first line, so even a trailing blank or carriage return there makes the
// file refused, while later lines may have them.
constexpr const char* kMagic = "jellyrun-input 1";

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};

// Read by name when parsing and by kind when saving, so every kind needs one row with a unique
// name. A kind without a row would be saved with an empty name, which parsing refuses. A name is
// one word, except those starting with "back", which the parser joins from two.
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
    {InputEvent::Kind::MouseMoved, "pointer"},
    {InputEvent::Kind::MouseLeft, "pointer-out"},
};

// Tells which kinds carry a touch id and a point. Parsing and saving both ask it, so the fields
// written match the fields expected.
bool isTouch(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::TouchBegan || kind == InputEvent::Kind::TouchMoved ||
           kind == InputEvent::Kind::TouchEnded || kind == InputEvent::Kind::TouchCancelled;
}

// Makes the text a single word by escaping blanks, control bytes, bytes from 0x7f up and the
// percent sign itself: "a b%" becomes "a%20b%25". The loop variable is unsigned so that a high
// byte formats as two hex digits rather than as a sign-extended number.
std::string encodeText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            // Holds the percent sign, two hex digits and the terminator, with nothing to spare.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// Reverses encodeText. In "a%20b" the percent sign at index 1 yields byte 32, the index moves on
// to 3, and the loop's own step brings it to "b". On false, out may hold the part decoded so far.
bool decodeText(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the percent sign: in "%4" index 0 plus 2 equals the size, so
        // it is refused before anything is scanned.
        if (i + 2 >= text.size() || std::sscanf(text.c_str() + i + 1, "%2x", &value) != 1) {
            return false;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Splits on spaces, tabs and carriage returns, so lines ending in CR LF read like any others. A
// blank line gives an empty list.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        std::size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        // After the last word this is npos, from which the next search finds nothing, ending the
        // loop.
        at = end;
    }
    return words;
}

// The whole word as a number within [low, high]; "-1" is no frame count, "nan" no clock.
template <typename Number>
bool parseNumber(const std::string& word, Number low, Number high, Number& out) {
    Number value{};
    const char* end = word.data() + word.size();
    auto [stop, fault] = std::from_chars(word.data(), end, value);
    // The range test is written as a negation because NaN fails every comparison and so is refused
    // too. Requiring the parse to stop at the word's end refuses "12x". On failure out keeps its
    // old value.
    if (fault != std::errc() || stop != end || !(value >= low && value <= high)) {
        return false;
    }
    out = value;
    return true;
}

// One event line; false with `why` when it does not parse.
bool parseEvent(const std::vector<std::string>& words, InputEvent& event, std::string& why) {
    // The caller skips blank lines, so there is a first word. Frames count from 0, so the last one
    // allowed is one below the longest run.
    if (!parseNumber<std::uint64_t>(words[0], 0, InputRecording::kMaxFrames - 1, event.frame)) {
        why = "the frame must be a whole number from 0 to " +
              std::to_string(InputRecording::kMaxFrames - 1);
        return false;
    }
    // Index of the first argument. For "5 back down" the name takes two words and this becomes 3,
    // leaving no arguments.
    std::size_t next = 2;
    std::string name = words.size() > 1 ? words[1] : "";
    if (name == "back" && words.size() > 2) {
        name += " " + words[2];
        next = 3;
    }
    const KindName* match = nullptr;
    for (const KindName& k : kKindNames) {
        if (name == k.name) {
            match = &k;
        }
    }
    if (match == nullptr) {
        why = "unknown event '" + name + "'";
        return false;
    }
    event.kind = match->kind;
    // Cannot wrap below zero: a name matched, so the words up to next exist.
    const std::size_t arguments = words.size() - next;
    if (isTouch(event.kind)) {
        constexpr float kFar = InputRecording::kFarthestPoint;
        // The count is tested first, so the indexing after it stays in bounds. "12 moved 0 100.5
        // 200" has five words, three of them arguments.
        if (arguments != 3 || !parseNumber(words[next], 0, INT_MAX, event.touchId) ||
            !parseNumber(words[next + 1], -kFar, kFar, event.point.x) ||
            !parseNumber(words[next + 2], -kFar, kFar, event.point.y)) {
            why = "a touch takes a touch id from 0 and x and y within " +
                  std::to_string(static_cast<int>(kFar)) + " points";
            return false;
        }
        return true;
    }
    if (event.kind == InputEvent::Kind::MouseMoved) {
        constexpr float kFar = InputRecording::kFarthestPoint;
        if (arguments != 2 || !parseNumber(words[next], -kFar, kFar, event.point.x) ||
            !parseNumber(words[next + 1], -kFar, kFar, event.point.y)) {
            why = "a pointer takes x and y within " + std::to_string(static_cast<int>(kFar)) +
                  " points";
            return false;
        }
        return true;
    }
    if (event.kind == InputEvent::Kind::Text) {
        if (arguments != 1 || !decodeText(words[next], event.text)) {
            why = "text takes one word, bytes outside printable ASCII as %XX";
            return false;
        }
        return true;
    }
    // The remaining kinds carry no data, so an extra word is an error rather than being ignored.
    if (arguments != 0) {
        why = "'" + name + "' takes nothing after it";
        return false;
    }
    return true;
}

// One header line (clock, seed, frames); false with `why` when its value is out of range.
bool parseHeader(const std::vector<std::string>& words, InputRecording& loaded, std::string& why) {
    // The reason is filled in whether or not the value is good; the caller reads it only on false.
    // A bad value leaves the default 0 in the recording, which the caller then drops. A repeated
    // header overwrites the earlier one.
    const std::string& key = words[0];
    bool ok = words.size() == 2;
    if (key == "clock") {
        double clock = 0;
        ok = ok && parseNumber(words[1], 0.0, InputRecording::kLatestClock, clock);
        loaded.setClock(clock);
        why = "the clock must be seconds since 1970, from 0 to " +
              std::to_string(static_cast<long long>(InputRecording::kLatestClock));
    } else if (key == "seed") {
        std::uint32_t seed = 0;
        ok = ok && parseNumber<std::uint32_t>(words[1], 0, UINT32_MAX, seed);
        loaded.setSeed(seed);
        why = "the seed must be a whole number from 0 to 4294967295";
    } else {
        // The caller has already checked the word with isHeader, so only "frames" gets here.
        std::uint64_t frames = 0;
        ok = ok && parseNumber<std::uint64_t>(words[1], 1, InputRecording::kMaxFrames, frames);
        loaded.setFrames(frames);
        why =
            "frames must be a whole number from 1 to " + std::to_string(InputRecording::kMaxFrames);
    }
    return ok;
}

bool isHeader(const std::string& word) {
    return word == "clock" || word == "seed" || word == "frames";
}

}  // namespace

bool InputRecording::load(const std::string& path) {
    std::string text;
    std::string why;
    if (!readBoundedFile(path, filelimit::kRecording, text, why)) {
        logError("InputRecording: cannot read '%s': %s", path.c_str(), why.c_str());
        return false;
    }
    std::istringstream file(text);
    std::string line;
    if (!std::getline(file, line) || line != kMagic) {
        logError("InputRecording: '%s' is not a recording (first line must be '%s')", path.c_str(),
                 kMagic);
        return false;
    }
    InputRecording loaded;
    int lineNumber = 1;
    // Zero means no such line was seen; real line numbers here start at 2.
    int framesLine = 0;
    // Runs parallel to the loaded events, so the later length check can name the line at fault.
    std::vector<int> eventLines;
    while (std::getline(file, line)) {
        ++lineNumber;
        std::vector<std::string> words = wordsOf(line);
        if (words.empty()) {
            continue;
        }
        bool ok = true;
        if (isHeader(words[0])) {
            ok = parseHeader(words, loaded, why);
            framesLine = words[0] == "frames" ? lineNumber : framesLine;
        } else {
            InputEvent event;
            ok = parseEvent(words, event, why);
            // Equal frames are allowed, and such events keep their order in the file.
            if (ok && !loaded.events.empty() && loaded.events.back().frame > event.frame) {
                ok = false;
                why = "events must come in frame order";
            }
            loaded.events.push_back(event);
            eventLines.push_back(lineNumber);
        }
        if (!ok) {
            logError("InputRecording: '%s' line %d is not understood (%s): %s", path.c_str(),
                     lineNumber, why.c_str(), line.c_str());
            return false;
        }
    }
    // A run without a length would never end; an event past its end would never be delivered.
    if (framesLine == 0) {
        logError("InputRecording: '%s' has no 'frames' line", path.c_str());
        return false;
    }
    // Waits until the whole file is read because the frames line may come after the events. With
    // 10 frames, an event at frame 9 passes and one at 10 is refused.
    for (std::size_t i = 0; i < loaded.events.size(); ++i) {
        if (loaded.events[i].frame >= loaded.frames) {
            logError(
                "InputRecording: '%s' line %d comes at frame %llu, after the run's %llu frames "
                "(line %d)",
                path.c_str(), eventLines[i],
                static_cast<unsigned long long>(loaded.events[i].frame),
                static_cast<unsigned long long>(loaded.frames), framesLine);
            return false;
        }
    }
    *this = std::move(loaded);
    return true;
}

// Relies on the events being in frame order, so trimming from the back is enough. With a count of
// 10, events at frames 10 and 12 go and one at 9 stays.
void InputRecording::endAt(std::uint64_t count) {
    frames = count;
    while (!events.empty() && events.back().frame >= count) {
        events.pop_back();
    }
}

bool InputRecording::save(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    // Keeps a global locale from grouping digits in the numbers streamed below, which parsing
    // would refuse.
    file.imbue(std::locale::classic());
    if (!file) {
        logError("InputRecording: cannot write '%s'", path.c_str());
        return false;
    }
    char number[64];
    // Seventeen significant digits bring a double back exactly.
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
            // Nine significant digits are enough to restore a float exactly, so a replayed touch
            // lands on the same point.
            std::snprintf(point, sizeof point, " %d %.9g %.9g", event.touchId,
                          static_cast<double>(event.point.x), static_cast<double>(event.point.y));
            file << point;
        } else if (event.kind == InputEvent::Kind::MouseMoved) {
            char point[64];
            std::snprintf(point, sizeof point, " %.9g %.9g", static_cast<double>(event.point.x),
                          static_cast<double>(event.point.y));
            file << point;
        } else if (event.kind == InputEvent::Kind::Text) {
            file << ' ' << encodeText(event.text);
        }
        file << '\n';
    }
    // Pushes out buffered data before the test, so that a late write error such as a full disk is
    // reported instead of being lost when the stream closes.
    file.flush();
    if (!file) {
        logError("InputRecording: writing '%s' failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

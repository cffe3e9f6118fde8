/*
 * Turns the argument list into the fields of DesktopOptions, or into one error text for the caller
 * to print. parse walks the list once, left to right; a flag with a value draws it through a small
 * lambda that moves the walk on, and numbers and sizes go through strict parsers that take digits
 * alone. A field whose flag is absent keeps its default, and a flag given twice keeps the later
 * value. Rules that join several flags are checked after the walk, so their order on the command
 * line does not matter.
 */
#include "DesktopOptions.h"

#include <cstdlib>
#include <limits>

#include "engine/session/InputRecording.h"

namespace {

// Digits alone pass: strtoull by itself would also accept leading spaces and a sign, and would
// turn "-1" into a huge number. At most 19 digits are let through, since the largest such number,
// 9999999999999999999, still fits 64 bits and the conversion cannot overflow. `out` is written
// even when the number is above `limit`, so callers must go by the result.
bool parseNumber(const std::string& text, std::uint64_t limit, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19) {
        return false;
    }
    out = std::strtoull(text.c_str(), nullptr, 10);
    return out <= limit;
}

// Splits at the first 'x'. "1080x1920" gives 1080 and 1920; "1080x" leaves an empty second part
// and "1080x1920x2" leaves "1920x2", both refused by parseNumber. width and height are written
// only when both parts are good.
bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    std::uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x), 16384, w) ||
        !parseNumber(text.substr(x + 1), 16384, h) || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

const char* DesktopOptions::usage() {
    return "usage: jellyrun [options]\n"
           "  --window WxH          frame size in pixels, 1 to 16384 each (default 1080x1920)\n"
           "  --notch yes|no        whether the screen has a notch (default no)\n"
           "  --lang en|zh          device language (default: the system's)\n"
           "  --data DIR            folder of the saved state\n"
           "  --service URL         base address of the game's web service\n"
           "  --resources DIR       the asset tree (default: the build's)\n"
           "  --headless            no window; frames run as fast as they can\n"
           "  --renderer gpu|software\n"
           "                        who draws the window (default gpu where an OpenGL ES 2.0\n"
           "                        context can be made); headless runs draw in software\n"
           "  --frames N            stop after N frames, 1 to 100000000 (default: a replay's\n"
           "                        own count; headless 1; a window runs until closed)\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --record FILE         record the input of this run\n"
           "  --replay FILE         play a recorded run back\n"
           "  --seed N              fixed random seed, 0 to 4294967295\n"
           "  --bridge-log FILE     append every message to the Java side to FILE\n"
           "  --trace FILE          write a digest of the scene after every frame\n"
           "  --gallery             show every picture, font and particle effect of the assets\n"
           "                        (tap or arrow keys to page) instead of the game\n"
           "  --gallery-out DIR     with --gallery --headless: write each page as\n"
           "                        DIR/gallery-NN.png and quit\n"
           "  --exit-after-first-frame\n"
           "                        quit once the first frame is shown\n"
           "  --help                this text\n";
}

// Stops at the first bad argument. Fields set before it keep their new values, so after false the
// object is a mixture. --help does not end the walk: a bad argument beside it still fails.
bool DesktopOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Takes the next argument as it stands, even one that begins with dashes, and steps `i`
        // onto it so the loop does not read it as a flag. `flag` is a reference bound before that
        // step, so it still names the option in later error texts.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (flag == "--headless") {
            headless = true;
        } else if (flag == "--gallery") {
            gallery = true;
        } else if (flag == "--exit-after-first-frame") {
            exitAfterFirstFrame = true;
        } else if (flag == "--help" || flag == "-h") {
            help = true;
        } else if (flag == "--window") {
            if (!value(text)) {
                return false;
            }
            if (!parseSize(text, frameWidth, frameHeight)) {
                error = "--window takes WIDTHxHEIGHT in pixels, e.g. 1080x1920; got '" + text + "'";
                return false;
            }
        } else if (flag == "--notch") {
            if (!value(text)) {
                return false;
            }
            if (text != "yes" && text != "no") {
                error = "--notch takes yes or no; got '" + text + "'";
                return false;
            }
            notch = text == "yes";
        } else if (flag == "--renderer") {
            if (!value(text)) {
                return false;
            }
            if (text != "gpu" && text != "software") {
                error = "--renderer takes gpu or software; got '" + text + "'";
                return false;
            }
            // Automatic is left only when the flag is absent; the headless check after the loop
            // refuses Gpu but lets Automatic pass.
            renderer = text == "gpu" ? Renderer::Gpu : Renderer::Software;
        } else if (flag == "--lang") {
            if (!value(language)) {
                return false;
            }
            // An empty value is refused here too, so after a good parse an empty `language` can
            // only mean that the flag was not given.
            if (language != "en" && language != "zh") {
                error = "--lang takes en or zh; got '" + language + "'";
                return false;
            }
        } else if (flag == "--frames" || flag == "--seed") {
            // No frame count means endless, which a headless run cannot be: --frames starts at 1.
            std::uint64_t number = 0;
            const bool isSeed = flag == "--seed";
            std::uint64_t least = isSeed ? 0 : 1;
            std::uint64_t most = isSeed ? std::numeric_limits<std::uint32_t>::max()
                                        : engine::InputRecording::kMaxFrames;
            if (!value(text)) {
                return false;
            }
            if (!parseNumber(text, most, number) || number < least) {
                error = flag + " takes a whole number from " + std::to_string(least) + " to " +
                        std::to_string(most) + "; got '" + text + "'";
                return false;
            }
            if (flag == "--frames") {
                frames = number;
            } else {
                // The range check has held the number to 32 bits, so the cast loses nothing.
                seed = static_cast<std::uint32_t>(number);
            }
        } else if (flag == "--data" || flag == "--service" || flag == "--screenshot" ||
                   flag == "--record" || flag == "--replay" || flag == "--bridge-log" ||
                   flag == "--resources" || flag == "--trace" || flag == "--gallery-out") {
            // The last arm has no test of its own: a flag added to the condition above without an
            // arm here would land in galleryOut.
            std::string* target = flag == "--data"         ? &dataDir
                                  : flag == "--service"    ? &serviceUrl
                                  : flag == "--screenshot" ? &screenshot
                                  : flag == "--record"     ? &record
                                  : flag == "--replay"     ? &replay
                                  : flag == "--bridge-log" ? &bridgeLog
                                  : flag == "--resources"  ? &resources
                                  : flag == "--trace"      ? &trace
                                                           : &galleryOut;
            if (!value(*target)) {
                return false;
            }
            // An empty string is how these fields say that their flag was absent, so an empty
            // value is an error rather than being silently ignored.
            if (target->empty()) {
                error = flag + " needs a non-empty value";
                return false;
            }
        } else {
            error = "unknown argument '" + flag + "'";
            return false;
        }
    }
    if (headless && renderer == Renderer::Gpu) {
        error = "--renderer gpu needs a window: headless runs draw in software";
        return false;
    }
    if (!galleryOut.empty() && !(gallery && headless)) {
        error = "--gallery-out needs --gallery and --headless";
        return false;
    }
    return true;
}

/*
 * Overwrites ASCII control bytes one for one; the unsigned cast keeps UTF-8 bytes from comparing
 * as negative.
 */
#include "engine/base/PrintableText.h"

namespace engine {

std::string printableText(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

}  // namespace engine

/*
 * Turns the text of a tile layer into bytes in two independent steps: decodeBase64 unpacks
 * characters into bytes, and inflate expands a zlib or gzip stream to a size the caller already
 * knows. Both clear the output first and leave it empty on failure. Only inflate explains a
 * failure, through its fault text; decodeBase64 just answers false.
 */
#include "engine/tilemap/TileDataCodec.h"

#include <zlib.h>

#include <climits>

#include "engine/files/Base64.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

bool TileDataCodec::decodeBase64(const char* text, std::size_t length,
                                 std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(length / 4 * 3);
    std::uint32_t group = 0;
    int digits = 0;
    int padding = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            // Padding only completes the last group: at most two, after at least two digits.
            if (digits < 2 || ++padding > 4 - digits) {
                out.clear();
                return false;
            }
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padding > 0) {
            out.clear();
            return false;
        }
        group = (group << 6) | static_cast<std::uint32_t>(digit);
        if (++digits == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            digits = 0;
        }
    }
    // Padding may be left out altogether, but once present it must fill the group to four: two
    // digits with a single '=' make three and are refused.
    if (padding > 0 && digits + padding != 4) {
        out.clear();
        return false;
    }
    // A last group of two or three digits carries one or two bytes; a lone digit carries none.
    if (digits == 1) {
        out.clear();
        return false;
    }
    if (digits >= 2) {
        // Moves the digits to where a full group would have them, so the same shifts extract the
        // bytes: digits 16 and 16 make 1040, shifted by 12 bits 4259840, whose top byte is 65.
        group <<= 6 * (4 - digits);
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 8));
        }
    }
    return true;
}

bool TileDataCodec::inflate(const std::vector<std::uint8_t>& compressed, std::size_t expectedSize,
                            std::vector<std::uint8_t>& out, std::string& fault) {
    out.clear();
    // zlib counts its input and output in uInt, so a larger size would be cut short by the casts
    // below.
    if (compressed.size() > UINT_MAX || expectedSize > UINT_MAX) {
        fault = "compressed data too large";
        return false;
    }
    z_stream stream{};
    // 15 + 32: the largest window, and the header decides between zlib and gzip.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        fault = "cannot start the decompressor";
        return false;
    }
    out.resize(expectedSize);
    // One spare byte lets a stream that holds more than expected show itself.
    std::uint8_t spare = 0;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(expectedSize);
    int status = ::inflate(&stream, Z_FINISH);
    // The output is full but the end of the stream was not reached. A second call either finds the
    // end without writing or fills the spare byte, which proves there is more data.
    if (status == Z_BUF_ERROR && stream.avail_out == 0) {
        stream.next_out = &spare;
        stream.avail_out = 1;
        status = ::inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) {
            fault = "compressed data holds more than the layer's tiles";
            inflateEnd(&stream);
            out.clear();
            return false;
        }
    }
    std::size_t produced = stream.total_out;
    std::size_t leftOver = stream.avail_in;
    inflateEnd(&stream);
    // Z_BUF_ERROR at this point means the input ran out, since a full output was dealt with above.
    if (status != Z_STREAM_END) {
        fault = status == Z_BUF_ERROR ? "truncated compressed data" : "corrupt compressed data";
        out.clear();
        return false;
    }
    // Decoding stops at the end of the first stream, so a second gzip member appended to it is
    // refused here too.
    if (leftOver != 0) {
        fault = "bytes after the end of the compressed data";
        out.clear();
        return false;
    }
    // Only a stream that is too short gets this far; a longer one has already filled the spare
    // byte.
    if (produced != expectedSize) {
        fault = "compressed data holds " + std::to_string(produced) + " bytes, expected " +
                std::to_string(expectedSize);
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Unpacks the input through a 16 KiB stack buffer and appends each piece to the output once it is
 * known to fit the bound. The loop only notes a fault in `why` and stops, so the zlib state is
 * released in one place before `refuse` empties the output and reports.
 */
#include "engine/files/Inflate.h"

#include <zlib.h>

#include <climits>

namespace engine {

namespace {

bool refuse(std::vector<std::uint8_t>& out, InflateFault& fault, InflateFault why) {
    out.clear();
    fault = why;
    return false;
}

}  // namespace

bool inflateBounded(const std::uint8_t* data, std::size_t size, std::size_t maxBytes,
                    std::vector<std::uint8_t>& out, InflateFault& fault) {
    out.clear();
    fault = InflateFault::None;
    // zlib counts input in a 32-bit `uInt`; a larger size would be cut by the cast below.
    if (size > UINT_MAX) {
        return refuse(out, fault, InflateFault::TooLarge);
    }
    z_stream stream{};
    // 15 window bits plus 32: zlib tells gzip and zlib headers apart by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return refuse(out, fault, InflateFault::Corrupt);
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::uint8_t chunk[16384];
    int status = Z_OK;
    InflateFault why = InflateFault::None;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            why = status == Z_BUF_ERROR ? InflateFault::Truncated : InflateFault::Corrupt;
            break;
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // The subtraction cannot wrap, since `out` never grows past `maxBytes`. With a bound of
        // 20000, a full first chunk leaves 3616, so a second chunk of 4000 is refused before it is
        // stored.
        if (produced > maxBytes - out.size()) {
            why = InflateFault::TooLarge;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            why = InflateFault::Truncated;
            break;
        }
    }
    const bool trailing = status == Z_STREAM_END && stream.avail_in != 0;
    inflateEnd(&stream);
    if (why != InflateFault::None) {
        return refuse(out, fault, why);
    }
    if (trailing) {
        return refuse(out, fault, InflateFault::BytesAfterEnd);
    }
    return true;
}

}  // namespace engine

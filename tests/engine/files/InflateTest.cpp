/*
 * Checks bounded unpacking of zlib and gzip streams. A helper packs a block of zeros with zlib
 * itself, the test derives damaged variants from the result, and a table names the fault expected
 * for each. On success the output must equal the original, and on a fault it must be empty.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/files/Inflate.h"

namespace {

using engine::InflateFault;

// `bytes` packed as a zlib stream, or as a gzip one.
std::vector<std::uint8_t> packed(const std::vector<std::uint8_t>& bytes, bool gzip) {
    // Zeroed so that zlib uses its own allocation functions.
    z_stream stream{};
    // 15 is the largest window; adding 16 asks zlib for a gzip wrapper instead of its own.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    // Room for the worst case plus some spare, so that a single deflate call can finish the
    // stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// 64 KiB that pack into a few hundred bytes, as a hostile "bomb" would.
const std::vector<std::uint8_t> kZeros(65536, 0);

TEST(InflateTest, UnpacksZlibAndGzipUpToTheBoundAndRefusesWhatIsBroken) {
    const std::vector<std::uint8_t> zlib = packed(kZeros, false);
    const std::vector<std::uint8_t> gzip = packed(kZeros, true);
    std::vector<std::uint8_t> truncated(zlib.begin(), zlib.begin() + zlib.size() / 2);
    std::vector<std::uint8_t> corrupt = zlib;
    // Turns the usual first byte 0x78 into 0x87, whose low four bits no longer name the deflate
    // method.
    corrupt[0] ^= 0xff;
    std::vector<std::uint8_t> trailing = zlib;
    trailing.push_back(0);
    const struct {
        const char* name;
        // References, so the vectors above must outlive the table.
        const std::vector<std::uint8_t>& stream;
        // The bound is inclusive: 65536 bytes fit a bound of 65536, while 65535 gives TooLarge.
        std::size_t bound;
        InflateFault fault;
    } cases[] = {
        {"zlib, exactly at the bound", zlib, kZeros.size(), InflateFault::None},
        {"gzip, under the bound", gzip, kZeros.size() * 2, InflateFault::None},
        {"one byte over the bound", zlib, kZeros.size() - 1, InflateFault::TooLarge},
        {"cut in half", truncated, kZeros.size(), InflateFault::Truncated},
        {"damaged header", corrupt, kZeros.size(), InflateFault::Corrupt},
        {"a byte after the end", trailing, kZeros.size(), InflateFault::BytesAfterEnd},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so leftovers would show if a call failed to replace or clear them.
        std::vector<std::uint8_t> out{1, 2, 3};
        // Starts as a fault, so a success has to write None itself.
        InflateFault fault = InflateFault::Corrupt;
        const bool ok =
            engine::inflateBounded(c.stream.data(), c.stream.size(), c.bound, out, fault);
        EXPECT_EQ(ok, c.fault == InflateFault::None) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_EQ(out, ok ? kZeros : std::vector<std::uint8_t>()) << c.name;
    }
}

}  // namespace

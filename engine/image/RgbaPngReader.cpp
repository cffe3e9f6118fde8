/*
 * Turns the bytes of a PNG file into RGBA rows held in one vector. The chunks are walked in file
 * order, each checked by its checksum, and give a header, the compressed image data and an end
 * mark. The data is then inflated into the output vector itself and each row is unfiltered from
 * the top down, since a row may need the finished row above it. A failure at any step ends the
 * read with false.
 */
#include "engine/image/RgbaPngReader.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
constexpr std::size_t kBytesPerPixel = 4;
// As the general decoder: a side no picture of the game comes near.
constexpr std::uint32_t kMaxSide = 16384;

// PNG stores its numbers high byte first, so bytes 0, 0, 1, 0 read as 256. The cast comes before
// the shift because a byte would otherwise be promoted to a signed int.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// A view into the caller's file buffer, which must outlive it. The type is four letters without a
// terminator, hence the `memcmp`.
struct Chunk {
    const std::uint8_t* type = nullptr;
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;

    bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// The chunk at `offset`, which moves past it; false for one that runs past the end or fails
// its checksum.
bool nextChunk(const std::uint8_t* file, std::size_t size, std::size_t& offset, Chunk& chunk) {
    // Length, type and checksum take 4 bytes each, so no chunk is shorter than 12. The offset
    // never passes the size, so the subtraction cannot wrap.
    if (size - offset < 12) {
        return false;
    }
    chunk.length = bigEndian(file + offset);
    // The length is compared with what is left rather than added to the offset, so a huge value
    // cannot overflow.
    if (chunk.length > size - offset - 12) {
        return false;
    }
    chunk.type = file + offset + 4;
    chunk.data = file + offset + 8;
    // The checksum covers the 4 type bytes and the data, but not the length.
    uLong sum = crc32(0L, chunk.type, static_cast<uInt>(chunk.length) + 4);
    if (sum != bigEndian(chunk.data + chunk.length)) {
        return false;
    }
    offset += 12 + static_cast<std::size_t>(chunk.length);
    return true;
}

// Picks whichever of left, above and upper left is nearest to a + b - c; ties go to a, then b.
// With 10, 20 and 15 the estimate is 15, so c is returned.
std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Undoes one row's filter from `in` into `out`; `prior` is the row above, unfiltered (zeros
// above the first row).
bool unfilter(std::uint8_t type, const std::uint8_t* __restrict in, std::uint8_t* __restrict out,
              const std::uint8_t* __restrict prior, std::size_t length) {
    const std::size_t b = kBytesPerPixel;
    switch (type) {
        case 0:
            std::memcpy(out, in, length);
            return true;
        case 1:
            std::memcpy(out, in, b);
            for (std::size_t i = b; i < length; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + out[i - b]);
            }
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < b; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + prior[i] / 2);
            }
            // The sum is taken as int before halving: 200 and 100 give 150, not a wrapped value.
            for (std::size_t i = b; i < length; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + (out[i - b] + prior[i]) / 2);
            }
            return true;
        case 4:
            // The first pixel has nothing to its left, so the predictor always comes out as the
            // byte above.
            for (std::size_t i = 0; i < b; ++i) {
                out[i] = static_cast<std::uint8_t>(in[i] + prior[i]);
            }
            for (std::size_t i = b; i < length; ++i) {
                out[i] =
                    static_cast<std::uint8_t>(in[i] + paeth(out[i - b], prior[i], prior[i - b]));
            }
            return true;
        default:
            return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool readRgbaPng(const std::uint8_t* data, std::size_t size, int& width, int& height,
                 std::vector<std::uint8_t>& pixels) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        return false;
    }
    std::size_t offset = sizeof kSignature;
    Chunk chunk;
    if (!nextChunk(data, size, offset, chunk) || !chunk.is("IHDR") || chunk.length != 13) {
        return false;
    }
    std::uint32_t w = bigEndian(chunk.data);
    std::uint32_t h = bigEndian(chunk.data + 4);
    const std::uint8_t* kind = chunk.data + 8;  // depth, colour, compression, filter, interlace
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || kind[0] != 8 || kind[1] != 6 ||
        kind[2] != 0 || kind[3] != 0 || kind[4] != 0) {
        return false;
    }
    // The image data may come in many chunks; one, the usual case, is inflated where it lies.
    std::vector<Chunk> parts;
    bool ended = false;
    while (!ended && nextChunk(data, size, offset, chunk)) {
        if (chunk.is("IDAT")) {
            parts.push_back(chunk);
        } else if (chunk.is("IEND")) {
            // A clear 0x20 bit means a capital first letter, PNG's mark for a chunk that must be
            // understood. Chunks with a small first letter, such as tEXt, are skipped.
            ended = true;
        } else if ((chunk.type[0] & 0x20) == 0) {
            return false;  // a critical chunk such as PLTE: the general decoder decides
        }
    }
    if (!ended || parts.empty()) {
        return false;
    }
    std::vector<std::uint8_t> joined;
    if (parts.size() > 1) {
        for (const Chunk& part : parts) {
            joined.insert(joined.end(), part.data, part.data + part.length);
        }
    }
    const std::uint8_t* compressed = joined.empty() ? parts[0].data : joined.data();
    const std::size_t compressedSize = joined.empty() ? parts[0].length : joined.size();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * kBytesPerPixel;
    // Each row carries one leading filter byte. With both sides at most 16384 this stays just
    // above 1 GiB, so it fits even a 32-bit size.
    const std::size_t filteredSize = (rowBytes + 1) * h;
    pixels.resize(filteredSize);
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
        libdeflate_alloc_decompressor());
    // With a null output count libdeflate succeeds only if the data fills exactly `filteredSize`
    // bytes.
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), compressed, compressedSize, pixels.data(),
                                   filteredSize, nullptr) != LIBDEFLATE_SUCCESS) {
        return false;
    }
    // Row y's filtered bytes start y + 1 bytes after where its pixels go, so each row is taken
    // out into `row` before the pixels overwrite it.
    std::vector<std::uint8_t> row(rowBytes);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* filtered = pixels.data() + y * (rowBytes + 1);
        std::uint8_t type = filtered[0];
        std::memcpy(row.data(), filtered + 1, rowBytes);
        // For rows of 8 bytes, row 1 is read from byte 9 and written to bytes 8 to 15, while row 2
        // still waits at byte 18.
        std::uint8_t* out = pixels.data() + y * rowBytes;
        const std::uint8_t* prior = y == 0 ? zeros.data() : out - rowBytes;
        if (!unfilter(type, row.data(), out, prior, rowBytes)) {
            return false;
        }
    }
    // Drops the tail left over from the filter bytes, one per row.
    pixels.resize(rowBytes * h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine

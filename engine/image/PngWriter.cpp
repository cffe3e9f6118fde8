/*
 * Builds a complete PNG in memory from RGBA rows and can store it in a file. The pixels are first
 * filtered row by row, then compressed as one zlib stream, and finally wrapped in chunks behind
 * the PNG signature. `canEncode` guards both entry points, as the later steps rely on a non-null
 * picture of at least one pixel and on sizes that zlib can count.
 */
#include "engine/image/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kBytesPerPixel = 4;

// PNG stores its numbers with the most significant byte first: 300 becomes 0, 0, 1, 44.
void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t size) {
    // The length counts the data alone, without the type, the CRC or itself.
    putBigEndian32(out, static_cast<std::uint32_t>(size));
    // Kept as an index because the inserts below may move the vector's storage.
    std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    // The chunk's CRC covers its type and its data, not the length.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeStart, static_cast<uInt>(size + 4));
    putBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// The PNG Paeth predictor: picks whichever of left, up and upper left lies nearest to left + up -
// upper left. For 50, 60 and 52 the estimate is 58, the distances are 8, 2 and 6, and 60 is
// chosen. Ties go to `a`, then `b`, then `c`; a decoder repeats this choice, so the order must not
// change.
std::uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Filters one row with the given PNG filter type into `out` (without the type byte).
void filterRow(int type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
               std::uint8_t* out) {
    for (std::size_t i = 0; i < length; ++i) {
        // The neighbours come from the unfiltered picture, one whole pixel back, so red is
        // compared with red. Those outside the picture count as 0.
        int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
        int up = prior ? prior[i] : 0;
        int upLeft = (prior && i >= kBytesPerPixel) ? prior[i - kBytesPerPixel] : 0;
        int predicted = 0;
        switch (type) {
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                // The sum is formed as int, so it does not wrap at 256: 200 and 100 give 150.
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = paeth(left, up, upLeft);
                break;
            default:
                break;
        }
        // The difference wraps modulo 256, so 5 - 10 is stored as 251; a decoder adds the
        // prediction back with the same wrap.
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
}

// Picks per row the filter whose output has the smallest sum of magnitudes: a cheap and usual
// guess at what deflate compresses best, and deterministic.
std::vector<std::uint8_t> filterImage(const std::uint8_t* rgba, int width, int height) {
    std::size_t rowLength = static_cast<std::size_t>(width) * kBytesPerPixel;
    std::vector<std::uint8_t> filtered;
    filtered.reserve((rowLength + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> candidate(rowLength);
    std::vector<std::uint8_t> best(rowLength);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + rowLength * static_cast<std::size_t>(y);
        const std::uint8_t* prior = y > 0 ? row - rowLength : nullptr;
        int bestType = 0;
        // Starting from the largest value lets type 0 win the first round, so `best` is filled for
        // each row.
        unsigned long bestCost = std::numeric_limits<unsigned long>::max();
        for (int type = 0; type <= 4; ++type) {
            filterRow(type, row, prior, rowLength, candidate.data());
            unsigned long cost = 0;
            for (std::uint8_t v : candidate) {
                // Reads the byte as a signed difference: 251 stands for -5 and costs 5, not 251.
                cost += static_cast<unsigned long>(v < 128 ? v : 256 - v);
            }
            // Strictly smaller, so on a tie the lower filter type stays and the same picture gives
            // the same rows.
            if (cost < bestCost) {
                bestCost = cost;
                bestType = type;
                // Swapping avoids a copy. The old best row left in `candidate` is fully
                // overwritten by the next `filterRow`.
                best.swap(candidate);
            }
        }
        // Each row in the stream is preceded by its filter type, which is the extra byte in the
        // size reserved above.
        filtered.push_back(static_cast<std::uint8_t>(bestType));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }
    return filtered;
}

// The + 1 is the filter byte of each row. At 16384x16384 a row takes 65537 bytes and the total is
// 1073758208, just over the limit of 1073741824, so that picture is refused.
bool canEncode(const std::uint8_t* rgba, int width, int height) {
    // The filtered rows must fit zlib's 32-bit lengths.
    constexpr long long kMaxRawBytes = 1LL << 30;
    return rgba && width >= 1 && height >= 1 &&
           (static_cast<long long>(width) * kBytesPerPixel + 1) * height <= kMaxRawBytes;
}

}  // namespace

std::vector<std::uint8_t> PngWriter::encode(const std::uint8_t* rgba, int width, int height) {
    if (!canEncode(rgba, width, height)) {
        logError("PngWriter: cannot encode a %dx%d picture", width, height);
        return {};
    }
    std::vector<std::uint8_t> raw = filterImage(rgba, width, height);
    // `compressBound` gives the worst case, so the buffer is large enough even for pixels that do
    // not compress. `compress2` then lowers `packedSize` to the bytes really written.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        logError("PngWriter: deflate failed for a %dx%d picture", width, height);
        return {};
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian32(header, static_cast<std::uint32_t>(width));
    putBigEndian32(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    // Takes `packedSize`, not `packed.size()`, which still includes the unused tail of the buffer.
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

bool PngWriter::writeFile(const std::string& path, const std::uint8_t* rgba, int width,
                          int height) {
    // `encode` makes the same test, but checking here first lets the error line name the path.
    if (!canEncode(rgba, width, height)) {
        logError("PngWriter: cannot encode a %dx%d picture for %s", width, height, path.c_str());
        return false;
    }
    std::vector<std::uint8_t> png = encode(rgba, width, height);
    // No message here: `encode` has already logged why it returned nothing.
    if (png.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logError("PngWriter: cannot open %s for writing", path.c_str());
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write, so the handle is not leaked. The result counts
    // too, because buffered bytes may fail to reach the disk only at this point.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        logError("PngWriter: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

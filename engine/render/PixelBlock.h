#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Four texel or framebuffer words at once (see PixelFormat.h for one), for the span loops of the
// software renderer. Written with the vector extensions of GCC and Clang, which become SSE2 or
// NEON instructions where the target has them and plain integer code where it has not. Every
// operation answers exactly the bits of its one-word twin in PixelFormat.h, so a span may mix
// blocks and single words freely. Internal to the software renderer.
namespace engine::pixel {

inline constexpr int kBlockSize = 4;

using Block = std::uint32_t __attribute__((vector_size(16)));
// The same 16 bytes as eight 16-bit lanes: two channels of each word, one byte of headroom each.
using Lanes = std::uint16_t __attribute__((vector_size(16)));

template <class To, class From>
inline To reinterpret(From from) {
    static_assert(sizeof(To) == sizeof(From), "same size only");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

inline Block loadBlock(const std::uint32_t* words) {
    Block block;
    std::memcpy(&block, words, sizeof block);
    return block;
}
inline void storeBlock(std::uint32_t* words, Block block) {
    std::memcpy(words, &block, sizeof block);
}
inline Block splat(std::uint32_t word) {
    return Block{word, word, word, word};
}

inline void fill(std::uint32_t* words, std::size_t count, std::uint32_t word) {
    Block block = splat(word);
    std::size_t i = 0;
    for (; i + kBlockSize <= count; i += kBlockSize) {
        storeBlock(words + i, block);
    }
    for (; i < count; ++i) {
        words[i] = word;
    }
}

inline bool isZero(Block b) {
    std::uint64_t halves[2];
    std::memcpy(halves, &b, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}
inline bool isOpaque(Block b) {
    return isZero(~b & 0xFF000000u);
}

// Red and blue (`evenChannels`) or green and alpha (`oddChannels`) of each word in 16-bit lanes,
// and back from lanes that hold 0 … 255.
inline Lanes evenChannels(Block b) {
    return reinterpret<Lanes>(b & 0x00FF00FFu);
}
inline Lanes oddChannels(Block b) {
    return reinterpret<Lanes>((b >> 8) & 0x00FF00FFu);
}
inline Block fromChannels(Lanes even, Lanes odd) {
    return reinterpret<Block>(even) | (reinterpret<Block>(odd) << 8);
}
// A value of 0 … 256 per word, in both lanes of the word.
inline Lanes perWord(Block values) {
    return reinterpret<Lanes>(values | (values << 16));
}

// Lanes holding products of two bytes, divided by 255 and rounded.
inline Lanes divideBy255(Lanes products) {
    products += 0x80;
    return (products + (products >> 8)) >> 8;
}

inline Block modulate(Block p, Block q) {
    return fromChannels(divideBy255(evenChannels(p) * evenChannels(q)),
                        divideBy255(oddChannels(p) * oddChannels(q)));
}

// Straight-alpha words to premultiplied ones (pixel::premultiply).
inline Block premultiply(Block straight) {
    Lanes alpha = perWord(straight >> 24);
    Block full = straight | 0xFF000000u;
    return fromChannels(divideBy255(evenChannels(full) * alpha),
                        divideBy255(oddChannels(full) * alpha));
}

inline Block blendNormal(Block dst, Block src) {
    Block keep = 255 - (src >> 24);
    Lanes weight = perWord(keep + (keep >> 7));
    Lanes even = (evenChannels(dst) * weight + 0x80) >> 8;
    Lanes odd = (oddChannels(dst) * weight + 0x80) >> 8;
    return src + fromChannels(even, odd);
}

inline Block blendAdditive(Block dst, Block src) {
    auto saturate = [](Lanes sum) {
        Lanes overflow = sum & 0x100;
        return (sum | (overflow - (overflow >> 8))) & 0xFF;
    };
    return fromChannels(saturate(evenChannels(dst) + evenChannels(src)),
                        saturate(oddChannels(dst) + oddChannels(src)));
}

// a + (b − a)·f / 256 per channel, f in 0 … 256 per word.
inline Block lerp(Block a, Block b, Lanes f) {
    Lanes g = 256 - f;
    return fromChannels((evenChannels(a) * g + evenChannels(b) * f) >> 8,
                        (oddChannels(a) * g + oddChannels(b) * f) >> 8);
}

// Bilinear mix of four texels per word with the fractions fx, fy (0 … 255) of the sample point
// past the top-left texel; the weights are those of pixel::mix to the last bit.
inline Block mix(Block t00, Block t10, Block t01, Block t11, Block fx, Block fy) {
    Lanes x = perWord(fx), y = perWord(fy);
    Lanes both = x * y;
    Lanes down = both >> 8, up = (both + 255) >> 8;
    Lanes w00 = 256 - x - y + down;
    Lanes w10 = x - up;
    Lanes w01 = y - up;
    Lanes w11 = 256 - w00 - w10 - w01;
    Lanes even = evenChannels(t00) * w00 + evenChannels(t10) * w10 + evenChannels(t01) * w01 +
                 evenChannels(t11) * w11;
    Lanes odd = oddChannels(t00) * w00 + oddChannels(t10) * w10 + oddChannels(t01) * w01 +
                oddChannels(t11) * w11;
    return fromChannels(even >> 8, odd >> 8);
}

}  // namespace engine::pixel

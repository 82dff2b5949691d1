#pragma once
// The block container: for each block of up to 4096 input bytes a 4-byte
// big-endian packet length and the packet, then a 2-byte big-endian checksum
// (the sum of all input bytes, low 16 bits).
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace squeezer {

constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kLengthFieldSize = 4;
constexpr std::size_t kChecksumSize = 2;

class BlockChecksum
{
public:
    // Sums sixteen bytes at a time on x86-64 (SSE2's sum of absolute
    // differences from zero adds them into two 64-bit lanes), else eight,
    // as four 16-bit lanes of byte pairs: the thread that reads the blocks
    // sums them too, and byte by byte that was a tenth of a compression,
    // eight at a time still a twentieth on one core.
    void add(const std::uint8_t* data, std::size_t size)
    {
        std::size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
        const __m128i zero = _mm_setzero_si128();
        __m128i wide[4] = {zero, zero, zero, zero};
        for (; size - i >= 64; i += 64)
            for (int k = 0; k < 4; ++k)
                wide[k] = _mm_add_epi64(
                    wide[k], _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                              data + i + 16 * std::size_t(k))),
                                          zero));
        for (; size - i >= 16; i += 16)
            wide[0] = _mm_add_epi64(
                wide[0],
                _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), zero));
        const __m128i both =
            _mm_add_epi64(_mm_add_epi64(wide[0], wide[1]), _mm_add_epi64(wide[2], wide[3]));
        sum_ += std::uint32_t(_mm_cvtsi128_si64(both)) +
                std::uint32_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both)));
#endif
        constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
        // A lane gains at most 2 * 255 a word: 128 words keep it below 2^16.
        constexpr std::size_t kWordsPerFold = 128;
        while (size - i >= 8) {
            std::uint64_t lanes = 0;
            for (std::size_t n = 0; n < kWordsPerFold && size - i >= 8; ++n, i += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, data + i, 8);
                lanes += (word & kLowBytes) + (word >> 8 & kLowBytes);
            }
            sum_ += std::uint32_t(lanes & 0xFFFF) + std::uint32_t(lanes >> 16 & 0xFFFF) +
                    std::uint32_t(lanes >> 32 & 0xFFFF) + std::uint32_t(lanes >> 48);
        }
        for (; i < size; ++i)
            sum_ += data[i];
    }
    std::uint16_t value() const
    {
        return std::uint16_t(sum_);
    }

private:
    std::uint32_t sum_ = 0; // wraps; only the low 16 bits count
};

inline std::uint32_t readBe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline void writeBe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

} // namespace squeezer

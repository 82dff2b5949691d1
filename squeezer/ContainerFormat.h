#pragma once
// The block container: for each block of up to 4096 input bytes a 4-byte
// big-endian packet length and the packet, then a 2-byte big-endian checksum
// (the sum of all input bytes, low 16 bits).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace squeezer {

constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kLengthFieldSize = 4;
constexpr std::size_t kChecksumSize = 2;

class BlockChecksum
{
public:
    // Sums eight bytes at a time, as four 16-bit lanes of byte pairs: the
    // calling thread sums every block it reads before the blocks are packed
    // on the others, and byte by byte that was a tenth of a compression.
    void add(const std::uint8_t* data, std::size_t size)
    {
        constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
        // A lane gains at most 2 * 255 a word: 128 words keep it below 2^16.
        constexpr std::size_t kWordsPerFold = 128;
        std::size_t i = 0;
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
    std::uint16_t value() const { return std::uint16_t(sum_); }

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

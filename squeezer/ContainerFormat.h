#pragma once
// The block container: for each block of up to 4096 input bytes a 4-byte
// big-endian packet length and the packet, then a 2-byte big-endian checksum
// (the sum of all input bytes, low 16 bits).
#include <cstddef>
#include <cstdint>

namespace squeezer {

constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kLengthFieldSize = 4;
constexpr std::size_t kChecksumSize = 2;

class BlockChecksum
{
public:
    void add(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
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

#pragma once
// Layout of one packet of the QuickLZ 1.5 level-3 format as the machines
// decode it: a 3- or 9-byte header followed by a stored or compressed body.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace squeezer::qlz {

// Flag byte 01SSLLHC: bit 6 always set, level bits 11, no streaming buffer;
// H selects the 9-byte header, C marks a compressed body.
constexpr std::uint8_t kFlagBase = 0x4C;
constexpr std::uint8_t kFlagLongHeader = 0x02;
constexpr std::uint8_t kFlagCompressed = 0x01;

constexpr std::size_t kShortHeaderSize = 3;
constexpr std::size_t kLongHeaderSize = 9;
// Blocks below this many bytes use the 3-byte header (sizes as single bytes).
constexpr std::size_t kShortHeaderLimit = 216;
// Each control word holds flags for 31 items below this always-set top bit,
// which tells the decoder when the word is used up.
constexpr std::uint32_t kControlSentinel = 1u << 31;
// Decoders copy matches in overlapping 4-byte steps, so a match must reach
// back at least three bytes.
constexpr std::size_t kMinOffset = 3;

// A packet is never longer than its block plus this many bytes.
constexpr std::size_t kMaxExpansion = 400;

struct PacketHeader
{
    bool compressed = false;
    std::size_t headerSize = 0;
    std::uint32_t packetSize = 0; // header included
    std::uint32_t decompressedSize = 0;
};

// Size of the buffer that compress() needs for a block of blockSize bytes.
constexpr std::size_t packetBound(std::size_t blockSize)
{
    return blockSize + kMaxExpansion;
}

// Reads the header at the start of a packet of which `available` bytes are at
// hand; nothing when the bytes cannot hold a header or the flag byte is not
// one of 0x4C..0x4F.
std::optional<PacketHeader> readHeader(const std::uint8_t* packet, std::size_t available);

// Writes a header for the given sizes; returns its length.
std::size_t writeHeader(std::uint8_t* packet, bool compressed, std::uint32_t packetSize,
                        std::uint32_t decompressedSize);

inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void writeLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

} // namespace squeezer::qlz

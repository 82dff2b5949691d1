#pragma once
// Encoder of QuickLZ 1.5 level-3 packets, one independent block at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace squeezer::qlz {

class QuickLzEncoder
{
public:
    // Compresses `size` (at least 1) bytes into `packet`, which holds at least
    // packetBound(size) bytes; returns the packet length, header included.
    // Every call starts from a fresh state, so each packet decodes on its own.
    std::size_t compress(const std::uint8_t* source, std::size_t size, std::uint8_t* packet);

private:
    std::size_t compressBody(const std::uint8_t* source, std::size_t size, std::uint8_t* body,
                             std::size_t capacity);

    // The newest position per hash and the previous one with the same hash
    // per position, as position + 1, the heads cleared for every block. A
    // block of up to 64 KiB takes 16-bit positions: its 32 KiB of heads stay
    // in the first-level cache, where 32-bit heads kept from block to block
    // (only their base moving) did not, and missed more than the clearing
    // costs.
    std::vector<std::uint16_t> head16_, chain16_;
    std::vector<std::uint32_t> head32_, chain32_;
};

} // namespace squeezer::qlz

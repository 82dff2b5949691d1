#pragma once
// Encoder of QuickLZ 1.5 level-3 packets, one independent block at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace squeezer::qlz {

class QuickLzEncoder
{
public:
    QuickLzEncoder();

    // Compresses `size` (at least 1) bytes into `packet`, which holds at least
    // packetBound(size) bytes; returns the packet length, header included.
    // Every call starts from a fresh state, so each packet decodes on its own.
    std::size_t compress(const std::uint8_t* source, std::size_t size, std::uint8_t* packet);

private:
    std::size_t compressBody(const std::uint8_t* source, std::size_t size, std::uint8_t* body,
                             std::size_t capacity);

    // Positions are stored as base_ + position + 1: a value at or below the
    // current block's base_ is none (an earlier block's, or never set).
    std::vector<std::int32_t> head_;  // newest position per hash
    std::vector<std::int32_t> chain_; // previous position with the same hash
    std::int64_t base_ = 0;
    std::int64_t next_ = 0; // the next block's base
};

} // namespace squeezer::qlz

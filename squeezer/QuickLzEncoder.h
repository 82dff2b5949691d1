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
    std::size_t findMatch(const std::uint8_t* source, std::size_t pos, std::size_t limit,
                          std::size_t& offset) const;
    void insert(const std::uint8_t* source, std::size_t pos);

    std::vector<std::int32_t> head_;  // newest position + 1 per hash, 0 = none
    std::vector<std::int32_t> chain_; // previous position + 1 with the same hash
};

} // namespace squeezer::qlz

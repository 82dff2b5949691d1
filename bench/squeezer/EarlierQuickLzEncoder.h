#pragma once
// The level-3 encoder as squeezer had it in 56d1d704, before the search
// was cut short and looked a byte ahead: greedy, sixteen candidates deep.
// bench_squeezer sets today's packed sizes beside its.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace squeezer_bench {

class EarlierQuickLzEncoder
{
public:
    EarlierQuickLzEncoder();

    // As squeezer::qlz::QuickLzEncoder::compress.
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

} // namespace squeezer_bench

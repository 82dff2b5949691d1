#pragma once
// The level-3 decoder as squeezer had it before literals were copied in runs
// and matches sixteen bytes at a time: one literal an item, matches in words
// of eight. The tests hold the decoder to it, status and bytes, on every
// packet they make or damage, and bench_squeezer times the decoder beside it.
#include "squeezer/QuickLzDecoder.h"

#include <cstddef>
#include <cstdint>

namespace squeezer_test {

// Same contract as squeezer::qlz::decompress.
squeezer::qlz::DecodeStatus decompressAsEarlier(const std::uint8_t* packet, std::size_t packetSize,
                                                std::uint8_t* output, std::size_t capacity,
                                                std::size_t& restored);

} // namespace squeezer_test

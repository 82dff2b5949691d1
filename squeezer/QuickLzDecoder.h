#pragma once
// Decoder of QuickLZ 1.5 level-3 packets that trusts nothing in the packet:
// packets come back from machines and may be damaged.
#include <cstddef>
#include <cstdint>

namespace squeezer::qlz {

enum class DecodeStatus {
    Ok,
    ShortPacket,  // too short for its header
    BadFlags,     // flag byte other than 0x4C..0x4F
    SizeMismatch, // header's packet size differs from the bytes given
    EmptyBlock,   // header announces 0 bytes
    TooLarge,     // header announces more than the output holds
    Truncated,    // body ends before the announced bytes are restored
    BadMatch,     // match reaches before the block start, too close, or past its end
};

// English description of a status, for error texts.
const char* describe(DecodeStatus status);

// Restores the packet of `packetSize` bytes into `output`, which holds
// `capacity` bytes. On Ok, `restored` is the size the header announces; on
// any other status nothing past `capacity` was written and `restored` is 0.
DecodeStatus decompress(const std::uint8_t* packet, std::size_t packetSize, std::uint8_t* output,
                        std::size_t capacity, std::size_t& restored);

} // namespace squeezer::qlz

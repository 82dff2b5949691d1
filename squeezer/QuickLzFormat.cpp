/*
 * Reads and writes the packet header in its 3-byte and 9-byte layouts. The reader picks the layout
 * by a bit in the flag byte, the writer by the decompressed size.
 */
#include "squeezer/QuickLzFormat.h"

namespace squeezer::qlz {

std::optional<PacketHeader> readHeader(const std::uint8_t* packet, std::size_t available)
{
    if (available < kShortHeaderSize)
        return std::nullopt;
    const std::uint8_t flags = packet[0];
    // Masking out the two variable bits leaves the fixed pattern: 0x4F becomes 0x4C and passes,
    // while 0x48 stays 0x48 and is refused.
    if ((flags & ~(kFlagLongHeader | kFlagCompressed)) != kFlagBase)
        return std::nullopt;
    PacketHeader header;
    header.compressed = (flags & kFlagCompressed) != 0;
    if (flags & kFlagLongHeader) {
        if (available < kLongHeaderSize)
            return std::nullopt;
        header.headerSize = kLongHeaderSize;
        header.packetSize = readLe32(packet + 1);
        header.decompressedSize = readLe32(packet + 5);
    } else {
        header.headerSize = kShortHeaderSize;
        header.packetSize = packet[1];
        header.decompressedSize = packet[2];
    }
    return header;
}

std::size_t writeHeader(std::uint8_t* packet, bool compressed, std::uint32_t packetSize,
                        std::uint32_t decompressedSize)
{
    // In the short form both sizes must fit one byte: a stored block of 215 bytes makes a packet
    // of 218.
    const bool longHeader = decompressedSize >= kShortHeaderLimit;
    packet[0] = std::uint8_t(kFlagBase | (longHeader ? kFlagLongHeader : 0) |
                             (compressed ? kFlagCompressed : 0));
    if (!longHeader) {
        packet[1] = std::uint8_t(packetSize);
        packet[2] = std::uint8_t(decompressedSize);
        return kShortHeaderSize;
    }
    writeLe32(packet + 1, packetSize);
    writeLe32(packet + 5, decompressedSize);
    return kLongHeaderSize;
}

} // namespace squeezer::qlz

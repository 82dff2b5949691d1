/*
 * Walks a packet front to back without restoring any data: header fields first, then the item
 * stream, with one position in the packet and one count of the bytes the items would restore. The
 * first broken rule returns at once, so later checks build on the earlier ones having passed.
 * Stored packets need just a length check and leave before the walk.
 */
#include "tests/squeezer/PacketRules.h"

namespace squeezer_test {

namespace {

// Bytes past the end read as 0, so a short token near the end can still be loaded as four bytes.
std::uint32_t le(const Bytes& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(at + i < b.size() ? b[at + i] : 0) << (8 * i);
    return v;
}

} // namespace

std::string packetRuleViolation(const Bytes& packet)
{
    if (packet.size() < 3)
        return "shorter than a header";
    const std::uint8_t flags = packet[0];
    if (flags < 0x4C || flags > 0x4F)
        return "flag byte out of 0x4C..0x4F";
    const bool longHeader = flags & 2;
    const std::size_t headerSize = longHeader ? 9 : 3;
    const std::size_t packetSize = longHeader ? le(packet, 1, 4) : packet[1];
    const std::size_t size = longHeader ? le(packet, 5, 4) : packet[2];
    if (packetSize != packet.size())
        return "size field differs from the packet length";
    if (longHeader != (size >= 216))
        return "header form does not follow the block size";
    if (!(flags & 1))
        return packet.size() == headerSize + size ? "" : "stored packet of the wrong length";
    if (packet.size() - headerSize < 9)
        return "body shorter than 9 bytes";

    std::size_t src = headerSize;
    std::size_t dst = 0;
    std::uint32_t control = 0;
    // Starting at 31 makes the first pass load a control word.
    int items = 31;
    while (dst < size) {
        if (items == 31) {
            if (src + 4 > packet.size())
                return "control word missing";
            control = le(packet, src, 4);
            src += 4;
            items = 0;
            if (!(control >> 31))
                return "control word without its sentinel";
        }
        const bool match = (control >> items++) & 1;
        if (!match) {
            ++src;
            ++dst;
            continue;
        }
        const std::uint32_t v = le(packet, src, 4);
        std::size_t length, offset, tokenSize;
        if ((v & 3) == 0) {
            tokenSize = 1, length = 3, offset = (v & 0xFF) >> 2;
        } else if ((v & 3) == 1) {
            tokenSize = 2, length = 3, offset = (v & 0xFFFF) >> 2;
        } else if ((v & 3) == 2) {
            tokenSize = 2, length = ((v >> 2) & 15) + 3, offset = (v & 0xFFFF) >> 6;
        } else if ((v & 127) != 3) {
            // A zero length field selects the four-byte form instead. 7F 32 00 has field 31,
            // giving length 33 and offset 100.
            tokenSize = 3, length = ((v >> 2) & 31) + 2, offset = (v >> 7) & 0x1FFFF;
        } else {
            tokenSize = 4, length = ((v >> 7) & 255) + 3, offset = v >> 15;
        }
        // The size test comes first because size - 11 would wrap below zero. A block of 20 allows
        // starts up to 9.
        if (size < 11 || dst > size - 11)
            return "match starts within the last 10 bytes";
        if (offset < 3 || offset > dst)
            return "match offset below 3 or before the block";
        if (dst + length > size - 4)
            return "match covers the last 4 bytes";
        src += tokenSize;
        dst += length;
    }
    // Items advance src unchecked, so an overrun in the last group shows up here.
    if (src > packet.size())
        return "body shorter than its items";
    return "";
}

} // namespace squeezer_test

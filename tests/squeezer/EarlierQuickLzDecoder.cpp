#include "tests/squeezer/EarlierQuickLzDecoder.h"

#include "squeezer/QuickLzFormat.h"

#include <cstring>

namespace squeezer_test {

namespace earlier {

using namespace squeezer::qlz;

// A literal met this close to the end starts the literal tail, as in every
// level-3 decoder; the encoder never places a match there.
constexpr std::size_t kTailStart = 11;

struct Match
{
    std::size_t tokenSize;
    std::size_t length;
    std::size_t offset;
};

inline Match decodeToken(std::uint32_t v)
{
    if ((v & 3) == 0)
        return {1, 3, (v & 0xFF) >> 2};
    if ((v & 3) == 1)
        return {2, 3, (v & 0xFFFF) >> 2};
    if ((v & 3) == 2)
        return {2, ((v >> 2) & 15) + 3, (v & 0xFFFF) >> 6};
    if ((v & 127) != 3)
        return {3, ((v >> 2) & 31) + 2, (v >> 7) & 0x1FFFF};
    return {4, ((v >> 7) & 255) + 3, v >> 15};
}

// Copies a match from `offset` bytes back, a word at a time where the last
// word may run up to seven bytes past the match: allowed only while those
// bytes lie inside the block, since what follows the match writes them again
// before anything reads them. A source a whole word behind is copied as it
// stands: no word then reads a byte this copy has still to write. A nearer
// source repeats the bytes being written (a run of period `offset`): one
// word of that pattern is written at steps of the largest multiple of the
// period that fits a word, so every write starts at the pattern's first
// byte. Without room for the overrun the copy goes byte by byte.
inline void copyMatch(std::uint8_t* out, std::size_t dst, std::size_t size, const Match& m)
{
    constexpr std::size_t kWord = 8;
    std::uint8_t* to = out + dst;
    const std::uint8_t* from = to - m.offset;
    if (size - dst >= m.length + kWord - 1) {
        if (m.offset >= kWord) {
            for (std::size_t i = 0; i < m.length; i += kWord)
                std::memcpy(to + i, from + i, kWord);
            return;
        }
        std::uint8_t pattern[kWord];
        for (std::size_t i = 0; i < kWord; ++i)
            pattern[i] = from[i % m.offset];
        const std::size_t step = kWord - kWord % m.offset;
        for (std::size_t i = 0; i < m.length; i += step)
            std::memcpy(to + i, pattern, kWord);
        return;
    }
    for (std::size_t i = 0; i < m.length; ++i)
        to[i] = from[i];
}

DecodeStatus decodeBody(const std::uint8_t* body, std::size_t bodySize, std::uint8_t* out,
                        std::size_t size)
{
    std::size_t src = 0;
    std::size_t dst = 0;
    std::uint32_t control = 1;
    for (;;) {
        if (control == 1) {
            if (bodySize - src < 4)
                return DecodeStatus::Truncated;
            control = readLe32(body + src);
            src += 4;
        }
        if (control & 1) {
            control >>= 1;
            if (src >= bodySize)
                return DecodeStatus::Truncated;
            std::uint32_t word;
            if (bodySize - src >= 4) {
                word = readLe32(body + src);
            } else {
                std::uint8_t bytes[4] = {0, 0, 0, 0};
                std::memcpy(bytes, body + src, bodySize - src);
                word = readLe32(bytes);
            }
            const Match m = decodeToken(word);
            if (m.tokenSize > bodySize - src)
                return DecodeStatus::Truncated;
            src += m.tokenSize;
            if (m.offset < kMinOffset || m.offset > dst || m.length > size - dst)
                return DecodeStatus::BadMatch;
            copyMatch(out, dst, size, m);
            dst += m.length;
        } else if (dst + kTailStart < size) {
            if (src >= bodySize)
                return DecodeStatus::Truncated;
            out[dst++] = body[src++];
            control >>= 1;
        } else {
            // Literal tail: every remaining item is a literal, and the
            // control words between them are skipped unread.
            while (dst < size) {
                if (control == 1) {
                    src += 4;
                    control = kControlSentinel;
                }
                if (src >= bodySize)
                    return DecodeStatus::Truncated;
                out[dst++] = body[src++];
                control >>= 1;
            }
            return DecodeStatus::Ok;
        }
    }
}

} // namespace earlier

squeezer::qlz::DecodeStatus decompressAsEarlier(const std::uint8_t* packet, std::size_t packetSize,
                                                std::uint8_t* output, std::size_t capacity,
                                                std::size_t& restored)
{
    namespace qlz = squeezer::qlz;
    using qlz::DecodeStatus;
    restored = 0;
    if (packetSize >= 1 &&
        (packet[0] & ~(qlz::kFlagLongHeader | qlz::kFlagCompressed)) != qlz::kFlagBase)
        return DecodeStatus::BadFlags;
    const auto header = qlz::readHeader(packet, packetSize);
    if (!header)
        return DecodeStatus::ShortPacket;
    if (header->packetSize != packetSize)
        return DecodeStatus::SizeMismatch;
    const std::size_t size = header->decompressedSize;
    if (size == 0)
        return DecodeStatus::EmptyBlock;
    if (size > capacity)
        return DecodeStatus::TooLarge;
    const std::uint8_t* body = packet + header->headerSize;
    const std::size_t bodySize = packetSize - header->headerSize;
    if (!header->compressed) {
        if (bodySize != size)
            return DecodeStatus::SizeMismatch;
        std::memcpy(output, body, size);
    } else {
        const DecodeStatus status = earlier::decodeBody(body, bodySize, output, size);
        if (status != DecodeStatus::Ok)
            return status;
    }
    restored = size;
    return DecodeStatus::Ok;
}

} // namespace squeezer_test

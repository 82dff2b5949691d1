#include "squeezer/QuickLzDecoder.h"

#include "squeezer/QuickLzFormat.h"

#include <algorithm>
#include <cstring>

namespace squeezer::qlz {

namespace {

// A literal met this close to the end starts the literal tail, as in every
// level-3 decoder; the encoder never places a match there.
constexpr std::size_t kTailStart = 11;

struct Match
{
    std::size_t tokenSize;
    std::size_t length;
    std::size_t offset;
};

// How each of the five token kinds, told apart by the token's low seven
// bits, holds its length and offset: offset = (v & offsetMask) >> offsetShift
// and length = ((v >> lengthShift) & lengthMask) + lengthBase. A table read
// in place of a chain of tests: the kinds follow each other in no order a
// branch could learn.
struct TokenLayout
{
    std::uint8_t offsetShift;
    std::uint8_t lengthShift;
    std::uint8_t lengthBase;
    std::uint32_t offsetMask;
    std::uint32_t lengthMask;
};

constexpr TokenLayout layoutOf(unsigned low7)
{
    if ((low7 & 3) == 0)
        return {2, 0, 3, 0xFF, 0};
    if ((low7 & 3) == 1)
        return {2, 0, 3, 0xFFFF, 0};
    if ((low7 & 3) == 2)
        return {6, 2, 3, 0xFFFF, 15};
    if (low7 != 3)
        return {7, 2, 2, 0x1FFFF << 7, 31};
    return {15, 7, 3, 0xFFFFFFFFu, 255};
}

struct TokenTable
{
    TokenLayout layout[128];
    constexpr TokenTable() : layout()
    {
        for (unsigned i = 0; i < 128; ++i)
            layout[i] = layoutOf(i);
    }
};

constexpr TokenTable kTokens;

inline Match decodeToken(std::uint32_t v)
{
    const TokenLayout& t = kTokens.layout[v & 127];
    // The token's size decides where the next item starts: worked out from
    // its low bits (1, 2, 2, 3 bytes, and 4 for low bits 0000011) rather than
    // read from the table, which would put a load before every next item.
    const std::size_t tokenSize = ((0x3221u >> ((v & 3) * 4)) & 15) + ((v & 127) == 3);
    return {tokenSize, ((v >> t.lengthShift) & t.lengthMask) + t.lengthBase,
            (v & t.offsetMask) >> t.offsetShift};
}

// Copies a match from `offset` bytes back in words that may run up to
// fifteen bytes past the match: allowed only while those bytes lie inside
// the block, since what follows the match writes them again before anything
// reads them; where the block ends sooner, the last bytes go one by one. A
// source a whole word behind is copied as it stands: no word then reads a
// byte this copy has still to write. A nearer source repeats the bytes
// being written (a run of period `offset`): sixteen bytes of that pattern
// are written at steps of the largest multiple of the period that fits
// them, so every write starts at the pattern's first byte.
inline void copyMatch(std::uint8_t* out, std::size_t dst, std::size_t size, const Match& m)
{
    constexpr std::size_t kWord = 16;
    std::uint8_t* to = out + dst;
    const std::uint8_t* from = to - m.offset;
    const std::size_t room = size - dst;
    std::size_t i = 0;
    if (m.offset >= kWord) {
        // Most matches of G-code and text are one or two words long.
        if (m.length <= 2 * kWord && room >= 2 * kWord) {
            std::memcpy(to, from, kWord);
            if (m.length > kWord)
                std::memcpy(to + kWord, from + kWord, kWord);
            return;
        }
        for (; i < m.length && room - i >= kWord; i += kWord)
            std::memcpy(to + i, from + i, kWord);
    } else if (m.offset >= kWord / 2) {
        for (; i < m.length && room - i >= kWord / 2; i += kWord / 2)
            std::memcpy(to + i, from + i, kWord / 2);
    } else if (room >= kWord) {
        // Largest multiple of each period below eight that fits sixteen bytes.
        static constexpr std::uint8_t kStep[kWord / 2] = {0, 0, 0, 15, 16, 15, 12, 14};
        std::uint8_t pattern[kWord];
        std::memcpy(pattern, from, m.offset);
        for (std::size_t k = m.offset; k < kWord; ++k)
            pattern[k] = pattern[k - m.offset];
        const std::size_t step = kStep[m.offset];
        for (; i < m.length && room - i >= kWord; i += step)
            std::memcpy(to + i, pattern, kWord);
    }
    for (; i < m.length; ++i)
        to[i] = from[i];
}

// Copies a run of `count` literals, sixteen bytes at a time while both the
// body and the block have room for the overrun (the items that follow write
// those bytes of the block again before anything reads them), the rest as
// they are.
inline void copyLiterals(const std::uint8_t* body, std::size_t src, std::size_t bodySize,
                         std::uint8_t* out, std::size_t dst, std::size_t size, std::size_t count)
{
    constexpr std::size_t kWord = 16;
    const std::size_t room = std::min(bodySize - src, size - dst);
    if (count <= kWord && room >= kWord) {
        std::memcpy(out + dst, body + src, kWord);
        return;
    }
    std::size_t i = 0;
    for (; i < count && room - i >= kWord; i += kWord)
        std::memcpy(out + dst + i, body + src + i, kWord);
    if (i < count)
        std::memcpy(out + dst + i, body + src + i, count - i);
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
            // The literals up to the control word's next set bit (all that
            // are left when it has none) go out together, as far as the
            // body holds them and they stay before the literal tail.
            const std::size_t pending = control == 0 ? size : std::size_t(__builtin_ctz(control));
            const std::size_t count = std::min({pending, size - kTailStart - dst, bodySize - src});
            if (count == 0)
                return DecodeStatus::Truncated;
            copyLiterals(body, src, bodySize, out, dst, size, count);
            src += count;
            dst += count;
            control = count >= 32 ? 0 : control >> count;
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

} // namespace

const char* describe(DecodeStatus status)
{
    switch (status) {
    case DecodeStatus::Ok:
        return "no error";
    case DecodeStatus::ShortPacket:
        return "packet too short for its header";
    case DecodeStatus::BadFlags:
        return "unknown packet flags";
    case DecodeStatus::SizeMismatch:
        return "packet size does not match its header";
    case DecodeStatus::EmptyBlock:
        return "packet announces no data";
    case DecodeStatus::TooLarge:
        return "packet announces more data than a block holds";
    case DecodeStatus::Truncated:
        return "packet data ends early";
    case DecodeStatus::BadMatch:
        return "packet refers to data outside its block";
    }
    return "unknown error";
}

DecodeStatus decompress(const std::uint8_t* packet, std::size_t packetSize, std::uint8_t* output,
                        std::size_t capacity, std::size_t& restored)
{
    restored = 0;
    if (packetSize >= 1 && (packet[0] & ~(kFlagLongHeader | kFlagCompressed)) != kFlagBase)
        return DecodeStatus::BadFlags;
    const auto header = readHeader(packet, packetSize);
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
        const DecodeStatus status = decodeBody(body, bodySize, output, size);
        if (status != DecodeStatus::Ok)
            return status;
    }
    restored = size;
    return DecodeStatus::Ok;
}

} // namespace squeezer::qlz

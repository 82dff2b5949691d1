/*
 * Packs one block into a QuickLZ packet. A greedy search over hash chains picks literals and
 * matches, BodyWriter lays them out behind control words, and the header goes in front once the
 * length is known. When the writer gives up, the body length comes back as 0 and the block is
 * stored raw instead. The hash heads and chains are members reset for each body, so matches stay
 * within a block and one encoder must not serve two threads at once.
 */
#include "bench/squeezer/EarlierQuickLzEncoder.h"

#include "squeezer/QuickLzFormat.h"

#include <algorithm>
#include <cstring>

namespace squeezer_bench {

using namespace squeezer::qlz;

namespace {

constexpr int kHashBits = 12;
constexpr int kChainDepth = 16;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// The longest token sets both limits: 258 - 3 = 255 fills its 8 length bits, and 0x1FFFF fills the
// 17 offset bits above them.
constexpr std::size_t kMaxOffset = 0x1FFFF;
// Decoders stop looking for matches 11 bytes before the end and may write
// 3 bytes past a match: the last 4 bytes are always literals.
constexpr std::size_t kMatchStartMargin = 11;
constexpr std::size_t kLiteralTail = 4;
// Items use bits 0 to 30 of the 32-bit control word.
constexpr int kItemsPerControlWord = 31;
constexpr std::size_t kMinBody = 9;
constexpr std::size_t kLongestToken = 4;

// Reads three bytes at p and keeps the product's top 12 bits, an index from 0 to 4095.
std::uint32_t hash3(const std::uint8_t* p)
{
    const std::uint32_t v =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Appends literals and match tokens behind their control words. Gives up
// (full() turns true) when the body would outgrow its capacity or, once half
// the block is read, when it saves less than 1/32 of what it covers.
class BodyWriter
{
public:
    BodyWriter(std::uint8_t* body, std::size_t capacity, std::size_t blockSize)
        : body_(body), capacity_(capacity), blockSize_(blockSize)
    {
    }

    bool full() const { return full_; }

    // `consumed` is the number of source bytes before this item. A literal leaves its control bit
    // at 0.
    void literal(std::uint8_t byte, std::size_t consumed)
    {
        if (!beginItem(consumed))
            return;
        body_[pos_++] = byte;
        ++items_;
    }

    void match(std::size_t length, std::size_t offset, std::size_t consumed)
    {
        if (!beginItem(consumed))
            return;
        control_ |= 1u << items_;
        ++items_;
        const auto off = std::uint32_t(offset);
        const auto len = std::uint32_t(length);
        // The shortest form that fits is taken, and its low two bits tell the decoder which it is.
        // Length 5 at offset 100 becomes 100 << 6 | 2 << 2 | 2 = 6410, stored as the bytes 0x0A
        // 0x19.
        if (len == 3 && off < 64) {
            put(off << 2, 1);
        } else if (len <= 18 && off < 1024) {
            put(off << 6 | (len - 3) << 2 | 2, 2);
        } else if (len == 3 && off < 16384) {
            put(off << 2 | 1, 2);
        } else if (len <= 33) {
            put(off << 7 | (len - 2) << 2 | 3, 3);
        } else {
            // Bits 2 to 6 stay zero here. The three-byte form holds length - 2 there, which is at
            // least 1, so the two forms sharing the low bits 3 stay distinct.
            put(off << 15 | (len - 3) << 7 | 3, 4);
        }
    }

    // Writes the last control word and the zero padding; returns the length.
    std::size_t finish()
    {
        // A one-byte block has 4 + 1 bytes here and is padded to 9.
        writeLe32(body_ + controlPos_, control_ | kControlSentinel);
        while (pos_ < kMinBody)
            body_[pos_++] = 0;
        return pos_;
    }

private:
    bool beginItem(std::size_t consumed)
    {
        if (full_)
            return false;
        if (items_ == kItemsPerControlWord) {
            // Tested only when a control word fills up. With 3200 bytes consumed, a body longer
            // than 3200 - 100 = 3100 gives up.
            if (consumed > blockSize_ / 2 && pos_ > consumed - consumed / 32) {
                full_ = true;
                return false;
            }
            // The finished word goes into the four bytes kept for it, as its bits were unknown
            // until now; the next four are then set aside.
            writeLe32(body_ + controlPos_, control_ | kControlSentinel);
            controlPos_ = pos_;
            pos_ += 4;
            control_ = 0;
            items_ = 0;
        }
        // The token takes at most four bytes, and the other four leave room for a control word the
        // next call may open before it gets to this check. literal() and put() therefore need no
        // bounds test.
        if (pos_ + kLongestToken + 4 > capacity_) {
            full_ = true;
            return false;
        }
        return true;
    }

    void put(std::uint32_t token, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            body_[pos_++] = std::uint8_t(token >> (8 * i));
    }

    std::uint8_t* body_;
    std::size_t capacity_;
    std::size_t blockSize_;
    std::size_t pos_ = 4; // the first control word comes first
    std::size_t controlPos_ = 0;
    std::uint32_t control_ = 0;
    int items_ = 0;
    bool full_ = false;
};

} // namespace

EarlierQuickLzEncoder::EarlierQuickLzEncoder() : head_(std::size_t(1) << kHashBits)
{
}

// Returns the packet length, or 0 with nothing written for an empty source. The two buffers must
// not overlap.
std::size_t EarlierQuickLzEncoder::compress(const std::uint8_t* source, std::size_t size,
                                            std::uint8_t* packet)
{
    if (size == 0)
        return 0;
    const bool shortHeader = size < kShortHeaderLimit;
    const std::size_t headerSize = shortHeader ? kShortHeaderSize : kLongHeaderSize;
    // A short header holds the packet length in one byte.
    const std::size_t packetCapacity = shortHeader ? 255 : packetBound(size);

    const std::size_t bodySize =
        compressBody(source, size, packet + headerSize, packetCapacity - headerSize);
    if (bodySize > 0) {
        const std::size_t packetSize = headerSize + bodySize;
        writeHeader(packet, true, std::uint32_t(packetSize), std::uint32_t(size));
        return packetSize;
    }
    // Compression does not pay: store the block as it is.
    const std::size_t packetSize = headerSize + size;
    // This writes over whatever the abandoned attempt left in the packet.
    writeHeader(packet, false, std::uint32_t(packetSize), std::uint32_t(size));
    std::memcpy(packet + headerSize, source, size);
    return packetSize;
}

// A return of 0 can only mean that the writer gave up, since finish() pads every body to at least
// 9 bytes.
std::size_t EarlierQuickLzEncoder::compressBody(const std::uint8_t* source, std::size_t size,
                                                std::uint8_t* body, std::size_t capacity)
{
    // Positions are stored plus one, so 0 marks an empty slot or the end of a chain.
    std::fill(head_.begin(), head_.end(), 0);
    chain_.assign(size, 0);
    BodyWriter writer(body, capacity, size);

    std::size_t pos = 0;
    if (size > kMatchStartMargin) {
        // For 100 bytes, matches start no later than 89 and end by 96. The limit is thus never
        // below 7, which also covers the three bytes hashed. Blocks of 11 bytes or fewer skip
        // this, as the subtraction would wrap.
        const std::size_t lastMatchStart = size - kMatchStartMargin;
        const std::size_t matchEnd = size - kLiteralTail;
        while (pos <= lastMatchStart && !writer.full()) {
            std::size_t offset = 0;
            const std::size_t length =
                findMatch(source, pos, std::min(kMaxMatch, matchEnd - pos), offset);
            if (length >= kMinMatch) {
                writer.match(length, offset, pos);
                // Positions inside the match are indexed too, so later matches can start there.
                // Inserting after the search keeps a position from finding itself.
                for (const std::size_t end = pos + length; pos < end; ++pos)
                    insert(source, pos);
            } else {
                writer.literal(source[pos], pos);
                insert(source, pos);
                ++pos;
            }
        }
    }
    for (; pos < size && !writer.full(); ++pos)
        writer.literal(source[pos], pos);
    return writer.full() ? 0 : writer.finish();
}

// Different bytes can share a hash, so the result may be shorter than kMinMatch; `offset` is set
// only when some byte matched.
std::size_t EarlierQuickLzEncoder::findMatch(const std::uint8_t* source, std::size_t pos,
                                             std::size_t limit, std::size_t& offset) const
{
    std::size_t best = 0;
    std::int32_t candidate = head_[hash3(source + pos)];
    for (int depth = 0; candidate != 0 && depth < kChainDepth; ++depth) {
        const std::size_t from = std::size_t(candidate - 1);
        candidate = chain_[from];
        const std::size_t distance = pos - from;
        // Chains run from newest to oldest, so distances grow: one too near is skipped, one too
        // far ends the search.
        if (distance < kMinOffset)
            continue;
        if (distance > kMaxOffset)
            break;
        if (source[from + best] != source[pos + best])
            continue; // cannot beat the best so far
        std::size_t length = 0;
        // The earlier copy may run on past pos, which is how repeated bytes match themselves.
        while (length < limit && source[from + length] == source[pos + length])
            ++length;
        // On equal lengths the nearer candidate stays, and a smaller offset never needs a longer
        // token.
        if (length > best) {
            best = length;
            offset = distance;
            // Stopping here also keeps `best` below the limit, so the one-byte probe above stays
            // in range.
            if (best == limit)
                break;
        }
    }
    return best;
}

void EarlierQuickLzEncoder::insert(const std::uint8_t* source, std::size_t pos)
{
    // Hashing reads 3 bytes; callers only insert positions that have them
    // (every inserted position lies before the literal tail).
    std::int32_t& slot = head_[hash3(source + pos)];
    // The new position goes to the front of its chain: if 0 and then 5 share a hash, the slot
    // holds 1, then chain_[5] = 1 and the slot holds 6.
    chain_[pos] = slot;
    slot = std::int32_t(pos + 1);
}

} // namespace squeezer_bench

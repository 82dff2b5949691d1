#include "squeezer/QuickLzEncoder.h"

#include "squeezer/QuickLzFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace squeezer::qlz {

namespace {

constexpr bool isLittleEndian()
{
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

// 2^14 heads spread a 4 KiB block's three-byte prefixes over enough slots
// that a chain holds few positions of another prefix; as 16-bit positions
// (see QuickLzEncoder's tables) they stay in the first-level cache beside
// the chains and the block.
constexpr int kHashBits = 14;
// Up to sixteen candidates per position. G-code's matches average about
// eight bytes and lie near, but a line's run of unchanged words (" Z-1.000
// F900\nG1 X") often lies a few lines back: the search goes on past eight
// bytes, and only once a match of kGoodMatch bytes is found are just
// kLookPastGood more candidates tried (a text's longer phrase or a mesh's
// whole vertex further back is often among them); a match of kLongEnough
// bytes ends the search.
constexpr int kChainDepth = 16;
constexpr std::size_t kGoodMatch = 12;
constexpr int kLookPastGood = 2;
constexpr std::size_t kLongEnough = 24;
// Behind a match of at most this many bytes the encoder looks one byte
// further (see lazyPays); behind a longer one a later start rarely pays.
constexpr std::size_t kLookAheadLongest = 6;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMaxOffset = 0x1FFFF;
// Decoders stop looking for matches 11 bytes before the end and may write
// 3 bytes past a match: the last 4 bytes are always literals.
constexpr std::size_t kMatchStartMargin = 11;
constexpr std::size_t kLiteralTail = 4;
constexpr int kItemsPerControlWord = 31;
constexpr std::size_t kMinBody = 9;
constexpr std::size_t kLongestToken = 4;

// Reads four bytes (callers hash only positions with four bytes left) and
// hashes the first three.
inline std::uint32_t hash3(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    if constexpr (!isLittleEndian())
        v = __builtin_bswap32(v);
    return ((v & 0xFFFFFFu) * 2654435761u) >> (32 - kHashBits);
}

// Eight bytes, the first in the lowest place whatever the machine's order.
inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    if constexpr (!isLittleEndian())
        v = __builtin_bswap64(v);
    return v;
}

// How many of the first `limit` bytes of a and b agree, compared eight at
// a time (the lowest differing byte ends the run).
inline std::size_t commonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit)
{
    std::size_t length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) {
            const std::uint64_t differ = x ^ y;
            if constexpr (isLittleEndian())
                return length + std::size_t(__builtin_ctzll(differ)) / 8;
            while (a[length] == b[length])
                ++length;
            return length;
        }
        length += 8;
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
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
        roomy_ = roomForAWord();
    }

    bool full() const { return full_; }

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
        if (len == 3 && off < 64) {
            put(off << 2, 1);
        } else if (len <= 18 && off < 1024) {
            put(off << 6 | (len - 3) << 2 | 2, 2);
        } else if (len == 3 && off < 16384) {
            put(off << 2 | 1, 2);
        } else if (len <= 33) {
            put(off << 7 | (len - 2) << 2 | 3, 3);
        } else {
            put(off << 15 | (len - 3) << 7 | 3, 4);
        }
    }

    // Writes the last control word and the zero padding; returns the length.
    std::size_t finish()
    {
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
            if (consumed > blockSize_ / 2 && pos_ > consumed - consumed / 32) {
                full_ = true;
                return false;
            }
            writeLe32(body_ + controlPos_, control_ | kControlSentinel);
            controlPos_ = pos_;
            pos_ += 4;
            control_ = 0;
            items_ = 0;
            roomy_ = roomForAWord();
        }
        if (!roomy_ && pos_ + kLongestToken + 4 > capacity_) {
            full_ = true;
            return false;
        }
        return true;
    }

    // Whether every item of the control word just begun fits, whatever
    // its kind: then no item of it needs to look.
    bool roomForAWord() const
    {
        return pos_ + kItemsPerControlWord * kLongestToken + 4 <= capacity_;
    }

    // The token's bytes past `bytes` are written too and overwritten by
    // what follows: there is room for four (beginItem).
    void put(std::uint32_t token, int bytes)
    {
        writeLe32(body_ + pos_, token);
        pos_ += std::size_t(bytes);
    }

    std::uint8_t* body_;
    std::size_t capacity_;
    std::size_t blockSize_;
    std::size_t pos_ = 4; // the first control word comes first
    std::size_t controlPos_ = 0;
    std::uint32_t control_ = 0;
    int items_ = 0;
    bool full_ = false;
    bool roomy_ = false;
};

struct FoundMatch
{
    std::size_t length = 0;
    std::size_t offset = 0;
};

// Bytes of the token that writes a match.
inline int tokenBytes(std::size_t length, std::size_t offset)
{
    if (length == 3 && offset < 64)
        return 1;
    if ((length <= 18 && offset < 1024) || (length == 3 && offset < 16384))
        return 2;
    return length <= 33 ? 3 : 4;
}

// Whether a literal and the match `next` one byte on cost less than `match`
// here and, to reach as far as next does, the rest of next as a match (or
// literals, when under three bytes). Counted in 31sts of a byte: every item,
// literal or match, also takes one bit of a 32-bit control word that holds
// 31 of them.
inline bool lazyPays(const FoundMatch& match, const FoundMatch& next)
{
    constexpr int kByte = 31, kItem = 4;
    const int later = kByte + kItem + kByte * tokenBytes(next.length, next.offset) + kItem;
    int here = kByte * tokenBytes(match.length, match.offset) + kItem;
    const std::size_t rest = next.length + 1 > match.length ? next.length + 1 - match.length : 0;
    if (rest >= kMinMatch)
        here += kByte * tokenBytes(rest, next.offset) + kItem;
    else
        here += int(rest) * (kByte + kItem);
    return later < here;
}

// The encoder's tables seen as hash chains of the current block: the
// newest position per hash and, per position, the previous one, each
// stored as position + 1 (0 for none).
template <class Index> struct HashChains
{
    Index* head;
    Index* chain;

    void insert(std::uint32_t hash, std::size_t pos)
    {
        Index& slot = head[hash];
        chain[pos] = slot;
        slot = Index(pos + 1);
    }

    // The longest match at pos among the newest `depthLimit` positions of
    // its hash, the search cut short past a good match (see kGoodMatch).
    // Inlined: left as a call it cost a twentieth of the encoder's time.
    __attribute__((always_inline)) FoundMatch find(const std::uint8_t* source, std::size_t pos,
                                                   std::uint32_t hash, std::size_t limit,
                                                   int depthLimit) const
    {
        FoundMatch best;
        // Callers search only positions with eleven bytes left.
        const std::uint64_t here = load64(source + pos);
        std::size_t candidate = head[hash];
        // The one or two positions too near to refer to do not count as
        // tried: in a run of one or two bytes they are always the newest.
        for (int depth = 0; candidate != 0 && depth < depthLimit;) {
            const std::size_t from = candidate - 1;
            candidate = chain[from];
            const std::size_t distance = pos - from;
            if (distance < kMinOffset)
                continue;
            ++depth;
            // Positions of 16 bits never reach that far back.
            if (sizeof(Index) > 2 && distance > kMaxOffset)
                break;
            // A difference anywhere in the first best + 1 bytes means the
            // candidate cannot beat the best so far. Below eight bytes the
            // first eight of both, compared at once, tell the length too;
            // past them, the eight bytes up to that one are looked at
            // together before the rest is compared.
            const std::size_t b = best.length;
            std::size_t length;
            if (b < 8) {
                const std::uint64_t differ = here ^ load64(source + from);
                if (differ != 0)
                    length = std::min(limit, std::size_t(__builtin_ctzll(differ)) / 8);
                else
                    length = limit <= 8
                                 ? limit
                                 : 8 + commonLength(source + from + 8, source + pos + 8, limit - 8);
                if (length <= b)
                    continue;
            } else {
                if (load64(source + from + b - 7) != load64(source + pos + b - 7))
                    continue;
                length = commonLength(source + from, source + pos, limit);
                if (length <= b)
                    continue;
            }
            best = {length, distance};
            if (length == limit || length >= kLongEnough)
                break;
            if (length >= kGoodMatch)
                depthLimit = std::min(depthLimit, depth + kLookPastGood);
        }
        return best;
    }
};

// The body of a packet, on tables whose positions are `Index`es.
template <class Index>
std::size_t packBody(const std::uint8_t* source, std::size_t size, std::uint8_t* body,
                     std::size_t capacity, std::vector<Index>& head, std::vector<Index>& chain)
{
    // Only inserted positions are ever read back from the chain: no need to
    // clear it, but every head of an earlier block must go.
    head.assign(std::size_t(1) << kHashBits, 0);
    if (chain.size() < size)
        chain.resize(size);
    BodyWriter writer(body, capacity, size);
    HashChains<Index> chains{head.data(), chain.data()};

    std::size_t pos = 0;
    if (size > kMatchStartMargin) {
        const std::size_t lastMatchStart = size - kMatchStartMargin;
        const std::size_t matchEnd = size - kLiteralTail;
        // Inlined at its three calls: left as a call it costs a fifteenth of
        // the encoder's time.
        const auto matchAt = [&](std::size_t at, std::uint32_t hash, int depthLimit)
            __attribute__((always_inline))
        {
            return chains.find(source, at, hash, std::min(kMaxMatch, matchEnd - at), depthLimit);
        };
        std::uint32_t hash = hash3(source);
        FoundMatch match = matchAt(0, hash, kChainDepth);
        for (;;) {
            chains.insert(hash, pos);
            // A short match may hide a longer one a byte later: if that one
            // and the literal before it cost less (lazyPays), the byte goes
            // out as a literal and the later match is taken instead. Behind
            // a three-byte match the whole chain is searched; behind a
            // longer one only its newest position, which in a mesh's
            // repeated vertices is most often the one that runs on.
            if (match.length >= kMinMatch && match.length <= kLookAheadLongest &&
                pos < lastMatchStart) {
                const std::uint32_t nextHash = hash3(source + pos + 1);
                const FoundMatch next =
                    matchAt(pos + 1, nextHash, match.length == kMinMatch ? kChainDepth : 1);
                if (next.length >= kMinMatch && lazyPays(match, next)) {
                    writer.literal(source[pos], pos);
                    ++pos;
                    hash = nextHash;
                    match = next;
                    if (writer.full())
                        break;
                    continue;
                }
            }
            if (match.length >= kMinMatch) {
                writer.match(match.length, match.offset, pos);
                for (const std::size_t end = pos++ + match.length; pos < end; ++pos)
                    chains.insert(hash3(source + pos), pos);
            } else {
                writer.literal(source[pos], pos);
                ++pos;
            }
            if (pos > lastMatchStart || writer.full())
                break;
            hash = hash3(source + pos);
            match = matchAt(pos, hash, kChainDepth);
        }
    }
    for (; pos < size && !writer.full(); ++pos)
        writer.literal(source[pos], pos);
    return writer.full() ? 0 : writer.finish();
}

} // namespace

std::size_t QuickLzEncoder::compress(const std::uint8_t* source, std::size_t size,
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
    writeHeader(packet, false, std::uint32_t(packetSize), std::uint32_t(size));
    std::memcpy(packet + headerSize, source, size);
    return packetSize;
}

// On a cache line's start: where other code moved it, its time changed by
// up to a fortieth from one build to the next (where its loops' branches
// and targets fell in the lines).
__attribute__((aligned(64))) std::size_t QuickLzEncoder::compressBody(const std::uint8_t* source,
                                                                      std::size_t size,
                                                                      std::uint8_t* body,
                                                                      std::size_t capacity)
{
    if (size <= std::numeric_limits<std::uint16_t>::max())
        return packBody(source, size, body, capacity, head16_, chain16_);
    return packBody(source, size, body, capacity, head32_, chain32_);
}

} // namespace squeezer::qlz

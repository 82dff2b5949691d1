// The level-3 packet codec: round trips that keep the decoder rules, every
// token form, stored packets, and damaged packets refused.
#include "squeezer/QuickLzDecoder.h"
#include "squeezer/QuickLzEncoder.h"
#include "squeezer/QuickLzFormat.h"
#include "tests/squeezer/PacketRules.h"
#include "tests/squeezer/SqueezerTestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace squeezer_test;
namespace qlz = squeezer::qlz;

namespace {

// The buffer is first sized for the worst case, since the encoder writes straight into it, and
// then cut to the length the encoder returns. A new encoder for each call makes the result a
// reference for the tests that reuse one.
Bytes compress(const Bytes& block)
{
    Bytes packet(qlz::packetBound(block.size()));
    qlz::QuickLzEncoder encoder;
    packet.resize(encoder.compress(block.data(), block.size(), packet.data()));
    return packet;
}

// Sizes out by the count the decoder reports, whatever the status, so a test can also see how much
// a refused packet claims to have restored. Blocks above 4096 bytes need an explicit capacity.
qlz::DecodeStatus decompress(const Bytes& packet, Bytes& out, std::size_t capacity = 4096)
{
    out.assign(capacity, 0);
    std::size_t restored = 0;
    const qlz::DecodeStatus status =
        qlz::decompress(packet.data(), packet.size(), out.data(), capacity, restored);
    out.resize(restored);
    return status;
}

// The same kind and size give the same bytes on each run, as the random kind takes its seed from
// the size. An unknown kind falls through to the runs pattern.
Bytes pattern(const std::string& kind, std::size_t size)
{
    Bytes b;
    if (kind == "random")
        return randomBytes(size, std::uint32_t(size));
    if (kind == "gcode") {
        // The slice starts 1000 bytes into the job, so the fixture must hold at least 1000 + size
        // bytes.
        const Bytes job = gcodeJob();
        return Bytes(job.begin() + 1000, job.begin() + 1000 + std::ptrdiff_t(size));
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (kind == "zeros")
            b.push_back(0);
        else if (kind == "period2")
            b.push_back("ab"[i % 2]);
        else if (kind == "period3")
            b.push_back("abc"[i % 3]);
        else // runs of one byte broken by a counter, so matches end mid-run
            b.push_back(i % 37 == 0 ? std::uint8_t(i / 37) : 'x');
    }
    return b;
}

// Builds a compressed packet from raw items: a literal byte, or the bytes of
// one match token; control words are placed every 31 items.
struct Item
{
    bool match;
    // For a match these are the raw token bytes, low byte first. They are copied unchecked, which
    // lets a test place a malformed or shortened token.
    Bytes bytes;
};

// The announced size is taken from the caller and not derived from the items, so a test can make
// the two disagree. The list must hold at least one item, because the last control word is written
// into a slot that the first item reserves.
Bytes buildPacket(const std::vector<Item>& items, std::uint32_t decompressedSize)
{
    Bytes body;
    std::size_t controlAt = 0;
    std::uint32_t control = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A control word precedes its 31 items but depends on them, so four bytes are reserved
        // here and filled in when the next group starts. Item 31 closes the first word and opens
        // the second.
        if (i % 31 == 0) {
            if (i > 0)
                for (int k = 0; k < 4; ++k)
                    body[controlAt + k] = std::uint8_t((control | 1u << 31) >> (8 * k));
            controlAt = body.size();
            body.insert(body.end(), 4, 0);
            control = 0;
        }
        // Bit 0 stands for the first item of the group. Bit 31 is left for the sentinel, which is
        // set when the word is written out.
        if (items[i].match)
            control |= 1u << (i % 31);
        body.insert(body.end(), items[i].bytes.begin(), items[i].bytes.end());
    }
    // The last group has no successor to trigger the write, so its word is filled in here, even
    // when it holds fewer than 31 items.
    for (int k = 0; k < 4; ++k)
        body[controlAt + k] = std::uint8_t((control | 1u << 31) >> (8 * k));
    // A compressed body has at least 9 bytes. One literal takes 4 + 1, so four zeros follow it.
    while (body.size() < 9)
        body.push_back(0);
    // The header form follows the announced size and not the packet length: 215 takes 3 bytes, 216
    // takes 9. The header is written after the padding because its size field counts the whole
    // packet.
    Bytes packet(decompressedSize >= 216 ? 9 : 3);
    qlz::writeHeader(packet.data(), true, std::uint32_t(packet.size() + body.size()),
                     decompressedSize);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

std::vector<Item> literals(const Bytes& bytes)
{
    std::vector<Item> items;
    for (const auto b : bytes)
        items.push_back({false, {b}});
    return items;
}

} // namespace

TEST(SqueezerCodec, RoundTripsKeepingTheRulesOfStandardDecoders)
{
    const char* kinds[] = {"zeros", "random", "period2", "period3", "runs", "gcode"};
    // The sizes straddle the edges of the format. Under the packet rules a match needs 3 earlier
    // bytes and a start at or before size - 11, so 14 is the smallest block that can hold one; 31
    // and 62 literals fill whole control words, and 216 switches the header form.
    const std::size_t sizes[] = {1,  2,  3,  4,  10,  11,  12,  13,  14,  15,   20,   31,
                                 32, 33, 62, 63, 100, 215, 216, 217, 300, 1000, 4095, 4096};
    for (const char* kind : kinds) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(size));
            const Bytes block = pattern(kind, size);
            const Bytes packet = compress(block);
            EXPECT_EQ(packetRuleViolation(packet), "");
            EXPECT_LE(packet.size(), size + qlz::kMaxExpansion);
            Bytes out;
            ASSERT_EQ(decompress(packet, out), qlz::DecodeStatus::Ok);
            EXPECT_EQ(out, block);
        }
    }
}

// An encoder packs block after block (a file's 4 KiB blocks, a last short
// one, a long block between) exactly as a fresh encoder packs each.
TEST(SqueezerCodec, OneEncoderPacksEachBlockAsAFreshOneDoes)
{
    const char* kinds[] = {"zeros", "random", "period2", "period3", "runs", "gcode"};
    const Bytes job = gcodeJob();
    qlz::QuickLzEncoder reused;
    std::uint32_t seed = 7;
    for (int block = 0; block < 300; ++block) {
        // A fixed linear congruential sequence, wrapping at 32 bits, so a failing block number can
        // be reproduced. From seed 7 the first step gives 3429651764: size 3158 and kind 0, zeros.
        seed = seed * 1103515245u + 12345u;
        // Blocks 49, 99 and so on are long, so the block after each one meets whatever state a
        // larger block left in the encoder.
        const std::size_t size = block % 50 == 49 ? 30000 : 1 + (seed >> 8) % 4096;
        const char* kind = kinds[(seed >> 20) % 6];
        // G-code slices start at varying places here, while pattern() takes them from one fixed
        // place.
        const Bytes data = std::string(kind) == "gcode"
                               ? Bytes(job.begin() + std::ptrdiff_t((seed >> 4) % 20000),
                                       job.begin() + std::ptrdiff_t((seed >> 4) % 20000 + size))
                               : pattern(kind, size);
        Bytes packet(qlz::packetBound(data.size()));
        packet.resize(reused.compress(data.data(), data.size(), packet.data()));
        // Comparing packets and not restored data is the stricter test: stale encoder state could
        // still give a packet that decodes correctly but differs from a fresh one.
        ASSERT_EQ(packet, compress(data)) << "block " << block << " " << kind << " " << size;
    }
}

TEST(SqueezerCodec, LargeBlocksUseFarOffsets)
{
    // Beyond 16 KiB the short two-byte token no longer reaches.
    const Bytes job = gcodeJob();
    const Bytes block(job.begin(), job.begin() + 70000);
    const Bytes packet = compress(block);
    EXPECT_EQ(packetRuleViolation(packet), "");
    EXPECT_LT(packet.size(), block.size() / 2);
    Bytes out;
    // The default capacity of 4096 would be too small for this block.
    ASSERT_EQ(decompress(packet, out, block.size()), qlz::DecodeStatus::Ok);
    EXPECT_EQ(out, block);
}

// Blocks up to 64 KiB and longer ones keep their positions in tables of
// different widths: an encoder going from one to the other and back packs
// each block, round the width's edge too, as a fresh one does.
TEST(SqueezerCodec, AnEncoderMovingBetweenSmallAndLargeBlocksPacksAsAFreshOne)
{
    const Bytes job = gcodeJob();
    qlz::QuickLzEncoder reused;
    for (const std::size_t size : {4096, 70000, 4096, 65535, 65536, 65537, 300, 80000, 4096}) {
        // With the largest size this reads up to byte 80097 of the job, so the fixture must be at
        // least that long.
        const Bytes block(job.begin() + 97, job.begin() + 97 + std::ptrdiff_t(size));
        Bytes packet(qlz::packetBound(block.size()));
        packet.resize(reused.compress(block.data(), block.size(), packet.data()));
        ASSERT_EQ(packet, compress(block)) << size;
        Bytes out;
        ASSERT_EQ(decompress(packet, out, block.size()), qlz::DecodeStatus::Ok) << size;
        EXPECT_EQ(out, block) << size;
    }
}

TEST(SqueezerCodec, RepetitiveBlocksCompressFarBeyondSixteenToOne)
{
    std::string line = "G1 X10.000 Y20.000 F1200\n";
    std::string repeated;
    while (repeated.size() < 4096)
        repeated += line;
    // The line has 25 characters, so the loop stops at 4100 and the last copy is cut 4 bytes
    // short.
    repeated.resize(4096);
    for (const Bytes& block : {Bytes(4096, 'G'), textBytes(repeated)}) {
        const Bytes packet = compress(block);
        // The bound is 256 bytes. One four-byte token covers up to 258, so 16 of them would span
        // the whole block.
        EXPECT_LT(packet.size(), 4096u / 16);
        Bytes out;
        ASSERT_EQ(decompress(packet, out), qlz::DecodeStatus::Ok);
        EXPECT_EQ(out, block);
    }
}

TEST(SqueezerCodec, IncompressibleBlocksAreStored)
{
    const Bytes block = randomBytes(4096, 7);
    const Bytes packet = compress(block);
    // The 9 extra bytes are the long header, as 4096 is above the 216 limit. In 0x4E bit 1 marks
    // that form, and the clear bit 0 marks a stored body.
    ASSERT_EQ(packet.size(), 4096u + 9);
    EXPECT_EQ(packet[0], 0x4E);
    EXPECT_EQ(Bytes(packet.begin() + 9, packet.end()), block);
}

TEST(SqueezerCodec, DecodesEveryTokenForm)
{
    struct Case
    {
        const char* name;
        Bytes token;
        std::size_t offset;
        std::size_t length;
    };
    // Offset and length are worked out by hand from the token bits. 7E 01 reads as 0x017E: the low
    // bits 2 pick the form, the next four give 15 + 3 = 18, and the rest gives offset 5.
    const Case cases[] = {
        {"one byte", {0x0C}, 3, 3},
        {"one byte, farthest", {0xFC}, 63, 3},
        {"two bytes, length 3", {0xA1, 0x0F}, 1000, 3},
        {"two bytes with length", {0x7E, 0x01}, 5, 18},
        {"three bytes", {0x7F, 0x32, 0x00}, 100, 33},
        {"four bytes", {0x83, 0xFF, 0x03, 0x00}, 7, 258},
    };
    // The prefix must be longer than the farthest offset in the table, 1000.
    const Bytes prefix = randomBytes(1200, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Appending byte by byte lets the source run into bytes just written, so offset 7 with
        // length 258 repeats the same 7 bytes.
        Bytes expected = prefix;
        for (std::size_t i = 0; i < c.length; ++i)
            expected.push_back(expected[expected.size() - c.offset]);
        // These 13 literals keep the match clear of the block's end, where a decoder may expect
        // literals.
        const Bytes tail = textBytes("tail literals");
        expected.insert(expected.end(), tail.begin(), tail.end());

        std::vector<Item> items = literals(prefix);
        items.push_back({true, c.token});
        for (const Item& t : literals(tail))
            items.push_back(t);
        Bytes out;
        ASSERT_EQ(decompress(buildPacket(items, std::uint32_t(expected.size())), out),
                  qlz::DecodeStatus::Ok);
        EXPECT_EQ(out, expected);
    }
}

TEST(SqueezerCodec, MatchesOfEveryNearOffsetRestoreExactlyUpToTheBlockEnd)
{
    // Offsets around a machine word, lengths around its multiples, each match
    // ending a few bytes before the block's end or exactly at it: the copy
    // must repeat overlapping sources and never reach past the block. Every
    // match starts before the literal tail (its last eleven bytes), as an
    // encoder places them.
    const Bytes prefix = randomBytes(300, 11);
    for (std::size_t offset = 3; offset <= 20; ++offset) {
        for (const std::size_t length : {12u, 15u, 16u, 17u, 23u, 24u, 25u, 40u, 258u}) {
            // Fewer than four literals after the match break a rule that packetRuleViolation()
            // checks, so these packets are meant for the decoder alone.
            for (const std::size_t after : {0u, 1u, 6u, 7u, 8u}) {
                SCOPED_TRACE("offset " + std::to_string(offset) + " length " +
                             std::to_string(length) + " then " + std::to_string(after));
                Bytes expected = prefix;
                for (std::size_t i = 0; i < length; ++i)
                    expected.push_back(expected[expected.size() - offset]);
                const Bytes tail = randomBytes(after, std::uint32_t(offset + length));
                expected.insert(expected.end(), tail.begin(), tail.end());

                // The four-byte form is used even where a shorter one would fit, so one expression
                // covers all cases. Offset 3 with length 12 gives 0x18483, sent as 83 84 01 00.
                // Length 258 fills the 8-bit field.
                const std::uint32_t v =
                    3u | std::uint32_t(length - 3) << 7 | std::uint32_t(offset) << 15;
                std::vector<Item> items = literals(prefix);
                items.push_back({true,
                                 {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                  std::uint8_t(v >> 24)}});
                for (const Item& t : literals(tail))
                    items.push_back(t);
                Bytes out;
                // The output buffer ends exactly where the block does, leaving no spare room for a
                // copy that writes too far.
                const std::size_t capacity = expected.size();
                ASSERT_EQ(
                    decompress(buildPacket(items, std::uint32_t(expected.size())), out, capacity),
                    qlz::DecodeStatus::Ok);
                EXPECT_EQ(out, expected);
            }
        }
    }
}

TEST(SqueezerCodec, RefusesDamagedPackets)
{
    using S = qlz::DecodeStatus;
    const Bytes abcd = textBytes("abcdefghijklmnop");
    // Twelve literals follow the match so that its place near the end is not what gets it refused.
    // The size passed in is normally literalCount + 3 + 12, such as 19 for four literals and a
    // three-byte match.
    auto withMatch = [&](std::size_t literalCount, Bytes token, std::uint32_t size) {
        std::vector<Item> items =
            literals(Bytes(abcd.begin(), abcd.begin() + std::ptrdiff_t(literalCount)));
        items.push_back({true, std::move(token)});
        for (int i = 0; i < 12; ++i)
            items.push_back({false, {'z'}});
        return buildPacket(items, size);
    };
    struct Case
    {
        const char* name;
        Bytes packet;
        S status;
    };
    // Most packets break one rule and are otherwise consistent, so the status shows which check
    // fired. 0x1001 announces 4097 bytes, one above the capacity. The token cut short fills the
    // body to exactly 9 bytes, so no padding supplies the three bytes it lacks.
    const Case cases[] = {
        {"empty", {}, S::ShortPacket},
        {"two bytes", {0x4D, 0x02}, S::ShortPacket},
        {"flag below range", {0x4B, 0x04, 0x01, 0x41}, S::BadFlags},
        {"flag above range", {0x50, 0x04, 0x01, 0x41}, S::BadFlags},
        {"short long header", {0x4E, 0x05, 0x00, 0x00, 0x00}, S::ShortPacket},
        {"size field too large", {0x4C, 0x05, 0x01, 0x41}, S::SizeMismatch},
        {"stored, wrong length", {0x4C, 0x05, 0x01, 0x41, 0x42}, S::SizeMismatch},
        {"announces nothing", {0x4C, 0x03, 0x00}, S::EmptyBlock},
        {"announces more than a block", {0x4E, 0x0A, 0, 0, 0, 0x01, 0x10, 0, 0, 0x41}, S::TooLarge},
        {"no control word", {0x4D, 0x05, 0x01, 0x00, 0x00}, S::Truncated},
        {"match before the block", withMatch(0, {0x0C}, 15), S::BadMatch},
        {"offset 1", withMatch(4, {0x04}, 19), S::BadMatch},
        {"offset 2", withMatch(4, {0x08}, 19), S::BadMatch},
        {"match past the end", withMatch(4, {0x83, 0xFF, 0x01, 0x00}, 30), S::BadMatch},
        {"token cut short",
         buildPacket(
             {{false, {'a'}}, {false, {'b'}}, {false, {'c'}}, {false, {'d'}}, {true, {0x83}}}, 30),
         S::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(decompress(c.packet, out), c.status);
        // A refused packet must also report zero restored bytes, since out is sized by that count.
        EXPECT_TRUE(out.empty());
    }
}

TEST(SqueezerCodec, EveryCutOfAPacketIsRefused)
{
    const Bytes job = gcodeJob();
    const Bytes packet = compress(Bytes(job.begin(), job.begin() + 4096));
    for (std::size_t length = 0; length < packet.size(); ++length) {
        Bytes cut(packet.begin(), packet.begin() + std::ptrdiff_t(length));
        // Without the patched size field, each cut would be refused for its length alone and the
        // item decoding would go untested. Cuts below 9 bytes do not even hold the long header.
        if (cut.size() >= 9)
            qlz::writeLe32(cut.data() + 1, std::uint32_t(cut.size())); // a consistent header
        Bytes out;
        EXPECT_NE(decompress(cut, out), qlz::DecodeStatus::Ok) << "cut at " << length;
    }
}

// Building, checking and splitting the machine frame.
#include "machine/protocol/PacketProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = PacketProcessor::Bytes;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Bit-by-bit CRC-16/XMODEM, independent of the table the processor uses.
uint16_t referenceCrc(const Bytes& data)
{
    uint16_t crc = 0;
    for (uint8_t byte : data) {
        // The byte enters at the top of the register, as this CRC works from the highest bit down.
        crc ^= static_cast<uint16_t>(byte << 8);
        // When the top bit is set, the shift is followed by an XOR with the polynomial 0x1021. The
        // arithmetic is done in int, so the cast is needed to drop the bit shifted out above 16.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

TEST(PacketFrame, StatusQueryFrameIsByteExact)
{
    // Magic 86 68, then LEN 00 04, type A1, payload 3F, CRC 35 33 and trailer 55 AA. LEN counts
    // type, payload and CRC, here 1 + 1 + 2, so the whole frame is LEN + 6 = 10 bytes.
    const Bytes expected{0x86, 0x68, 0x00, 0x04, 0xA1, 0x3F, 0x35, 0x33, 0x55, 0xAA};
    EXPECT_EQ(PacketProcessor::buildPacket(0xA1, {0x3F}), expected);
    EXPECT_EQ(PacketProcessor::buildCommandPacket(0xA1, {0x3F}), expected);
    EXPECT_EQ(PacketProcessor::buildFileCommand(0xA1, {0x3F}), expected);
}

TEST(PacketFrame, CrcIsXmodem)
{
    const Bytes check = bytesOf("123456789");
    // 0x31C3 is the published check value of CRC-16/XMODEM for the digits 1 to 9, so this pins the
    // variant without relying on the reference above.
    EXPECT_EQ(PacketProcessor::crc16(check.data(), check.size()), 0x31C3);
}

TEST(PacketFrame, CrcMatchesTheBitwiseOneAtEveryLength)
{
    // Whole runs of eight bytes and every remainder, bytes of all values,
    // and the same bytes from every offset into the buffer.
    Bytes data(64 + 8);
    uint32_t x = 7;
    for (uint8_t& byte : data) {
        // A fixed start value makes the bytes the same on each run. The top byte is taken because
        // the low bits of such a generator repeat after short periods.
        x = x * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(x >> 24);
    }
    // The farthest slice starts at 7 and is 64 long, ending at 71 within the 72 bytes of the
    // buffer.
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t size = 0; size <= 64; ++size) {
            const Bytes part(data.begin() + long(offset), data.begin() + long(offset + size));
            EXPECT_EQ(PacketProcessor::crc16(part.data(), part.size()), referenceCrc(part))
                << "offset " << offset << ", size " << size;
        }
}

TEST(PacketFrame, FramesOfManySizesRoundTrip)
{
    // Empty, odd and even payloads, a text command and a transfer-sized block.
    for (size_t size : {0u, 1u, 2u, 7u, 8u, 255u, 256u, 8192u + 4u}) {
        Bytes payload(size);
        for (size_t i = 0; i < size; ++i)
            payload[i] = static_cast<uint8_t>(i * 37 + 11);
        const Bytes frame = PacketProcessor::buildPacket(0xB3, payload);
        // Nine bytes surround the payload: 2 magic, 2 length, 1 type, 2 CRC and 2 trailer.
        ASSERT_EQ(frame.size(), size + 9);
        EXPECT_EQ((frame[2] << 8) | frame[3], static_cast<int>(size + 3));
        // The CRC covers length, type and payload, but neither the magic bytes in front nor itself
        // and the trailer behind.
        const Bytes covered(frame.begin() + 2, frame.end() - 4);
        EXPECT_EQ((frame[frame.size() - 4] << 8) | frame[frame.size() - 3], referenceCrc(covered));

        uint8_t type = 0;
        // Starts out non-empty, so for size 0 the parser has to clear it rather than leave it
        // alone.
        Bytes parsed{0xEE};
        ASSERT_TRUE(PacketProcessor::parsePacket(frame, type, parsed)) << size;
        EXPECT_EQ(type, 0xB3);
        EXPECT_EQ(parsed, payload);
        EXPECT_TRUE(PacketProcessor::verifyPacket(frame));
    }
}

TEST(PacketFrame, TextCommandCarriesItsBytesUnchanged)
{
    const Bytes frame =
        PacketProcessor::buildPacket(PacketProcessor::TextCommand, bytesOf("diagnose\n"));
    // LEN is 0x0C = 12: nine characters including the newline, plus 3. CRC and trailer are not
    // compared here; the total of 18 accounts for them.
    const Bytes expectedHead{0x86, 0x68, 0x00, 0x0C, 0xA2, 'd', 'i',
                             'a',  'g',  'n',  'o',  's',  'e', '\n'};
    EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), frame.begin()));
    EXPECT_EQ(frame.size(), 18u);
}

TEST(PacketFrame, RejectsDamagedFrames)
{
    const Bytes good = PacketProcessor::buildPacket(0x90, bytesOf("version = 1.2"));
    const size_t last = good.size() - 1;
    struct Case
    {
        const char* name;
        Bytes frame;
    };
    // Each helper changes a fresh copy of the good frame, so a row carries one kind of damage and
    // the rows do not affect each other.
    auto with = [&](size_t at, uint8_t value) {
        Bytes frame = good;
        frame[at] = value;
        return frame;
    };
    auto flip = [&](size_t at, uint8_t mask) { return with(at, good[at] ^ mask); };
    auto withLength = [&](uint16_t length) {
        Bytes frame = good;
        frame[2] = static_cast<uint8_t>(length >> 8);
        frame[3] = static_cast<uint8_t>(length);
        return frame;
    };
    Bytes longer = good;
    // The extra byte goes in front of the trailer, and the shorter frame loses its last CRC byte.
    // Both still end in 55 AA, so the trailer check alone would let them pass.
    longer.insert(longer.end() - 2, 0x00);
    Bytes shorter = good;
    shorter.erase(shorter.end() - 3);
    // LEN 2 fits the eight bytes, and magic and trailer are right, but there is no room for a type
    // and a full CRC.
    const Bytes eightBytes{0x86, 0x68, 0x00, 0x02, 0x90, 0x00, 0x55, 0xAA};

    const Case cases[] = {
        {"first magic byte", flip(0, 0x01)},
        {"second magic byte", flip(1, 0x80)},
        {"first trailer byte", flip(last - 1, 0x01)},
        {"second trailer byte", flip(last, 0x10)},
        {"length bit", flip(3, 0x01)},
        {"length 0", withLength(0)},
        {"length 1", withLength(1)},
        {"length 2", withLength(2)},
        {"type bit", flip(4, 0x04)},
        {"payload bit", flip(7, 0x20)},
        {"checksum bit", flip(last - 3, 0x01)},
        {"one byte longer than LEN + 6", longer},
        {"one byte shorter than LEN + 6", shorter},
        {"eight bytes", eightBytes},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        // Marker values that no parse of these frames should leave behind: a refused frame must
        // not touch the caller's variables.
        uint8_t type = 0x11;
        Bytes payload{0x22};
        EXPECT_FALSE(PacketProcessor::verifyPacket(c.frame)) << c.name;
        EXPECT_FALSE(PacketProcessor::parsePacket(c.frame, type, payload)) << c.name;
        EXPECT_EQ(type, 0x11) << c.name << ": outputs untouched";
        EXPECT_EQ(payload, Bytes{0x22}) << c.name;
    }
}

TEST(PacketFrame, EmptyPayloadFrameIsNineBytes)
{
    const Bytes frame = PacketProcessor::buildPacket(0xB7, {});
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(frame[3], 3);
    uint8_t type = 0;
    Bytes payload{1, 2, 3};
    ASSERT_TRUE(PacketProcessor::parsePacket(frame, type, payload));
    EXPECT_EQ(type, 0xB7);
    EXPECT_TRUE(payload.empty());
}

} // namespace

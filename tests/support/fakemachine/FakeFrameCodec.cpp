/*
 * Builds frames from a type and payload, and cuts them back out of a byte stream that may arrive
 * in any pieces or be damaged. Both directions use the same table-driven checksum. Received bytes
 * go in through feed(); next() is then called until it returns false, as one feed may complete
 * several frames.
 */
#include "tests/support/fakemachine/FakeFrameCodec.h"

#include <array>

namespace fakemachine {

namespace {
// Without this limit a damaged length could make the decoder wait for up to 65535 bytes and hold
// back the good frames behind it.
constexpr size_t kMaxLength = 8200;

// The remainder of each byte value, so that a frame costs one look-up per
// byte: the machine's own check should not be what a transfer waits for.
constexpr std::array<uint16_t, 256> crcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Byte 1 starts as 0x0100, reaches 0x8000 after seven shifts and becomes 0x1021 on the
        // eighth.
        auto crc = uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = crcTable();
} // namespace

uint16_t crc16Xmodem(const uint8_t* data, size_t size)
{
    uint16_t crc = 0;
    // The checksum's high byte, combined with the next data byte, picks the entry; the low byte
    // moves up.
    for (size_t i = 0; i < size; ++i)
        crc = uint16_t((crc << 8) ^ kCrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

Bytes encodeFrame(uint8_t type, const Bytes& payload)
{
    // The length counts its own two bytes and the type. A payload of 2 gives length 5 and a frame
    // of 11 bytes, with the CRC over bytes 2 to 6 and stored at 7 and 8.
    const size_t length = payload.size() + 3;
    Bytes frame(payload.size() + 9);
    frame[0] = 0x86;
    frame[1] = 0x68;
    frame[2] = uint8_t(length >> 8);
    frame[3] = uint8_t(length);
    frame[4] = type;
    for (size_t i = 0; i < payload.size(); ++i)
        frame[5 + i] = payload[i];
    const uint16_t crc = crc16Xmodem(frame.data() + 2, length);
    frame[length + 2] = uint8_t(crc >> 8);
    frame[length + 3] = uint8_t(crc);
    frame[length + 4] = 0x55;
    frame[length + 5] = 0xAA;
    return frame;
}

Bytes encodeFrame(uint8_t type, const std::string& text)
{
    return encodeFrame(type, Bytes(text.begin(), text.end()));
}

Bytes be32(int32_t value)
{
    // Shifting the unsigned form keeps negative values exact: -2 becomes FF FF FF FE.
    const auto v = uint32_t(value);
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// The caller must make sure that four bytes stand at the offset.
int32_t readBe32(const Bytes& bytes, size_t offset)
{
    return int32_t(uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 |
                   uint32_t(bytes[offset + 2]) << 8 | uint32_t(bytes[offset + 3]));
}

void FrameDecoder::feed(const uint8_t* data, size_t size)
{
    m_buffer.insert(m_buffer.end(), data, data + size);
}

bool FrameDecoder::next(Frame& frame)
{
    // Each pass either returns a frame, waits for bytes, or drops at least one byte.
    while (m_buffer.size() >= 2) {
        if (m_buffer[0] != 0x86 || m_buffer[1] != 0x68) {
            // Starting at 1 guarantees progress. The scan stops at the next 0x86, even if it is
            // the last byte, since its 0x68 may still be on the way.
            size_t skip = 1;
            while (skip < m_buffer.size() && m_buffer[skip] != 0x86)
                ++skip;
            m_dropped += skip;
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(skip));
            continue;
        }
        if (m_buffer.size() < 4)
            return false;
        const size_t length = size_t(m_buffer[2]) << 8 | m_buffer[3];
        // No host frame is longer than a block frame: a larger length is damage.
        if (length < 3 || length > kMaxLength) {
            m_dropped += 2;
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + 2);
            continue;
        }
        // Two start bytes, two of CRC and two end bytes come on top of the length.
        const size_t total = length + 6;
        if (m_buffer.size() < total)
            return false;
        const uint16_t stored = uint16_t(m_buffer[2 + length] << 8 | m_buffer[3 + length]);
        const bool good = m_buffer[total - 2] == 0x55 && m_buffer[total - 1] == 0xAA &&
                          crc16Xmodem(m_buffer.data() + 2, length) == stored;
        // Only the start bytes are dropped, not the whole length, so a good frame that begins
        // inside the damaged stretch is still found.
        if (!good) {
            m_dropped += 2;
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + 2);
            continue;
        }
        frame.type = m_buffer[4];
        frame.payload.assign(m_buffer.begin() + 5, m_buffer.begin() + long(2 + length));
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(total));
        return true;
    }
    return false;
}

} // namespace fakemachine

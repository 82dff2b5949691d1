#include "machine/protocol/PacketProcessor.h"

#include <array>

namespace {

using CrcTables = std::array<std::array<uint16_t, 256>, 8>;

// tables[k][b]: the remainder of byte b followed by k zero bytes. Eight
// bytes then take eight independent look-ups instead of a chain of eight,
// which is what a block frame's check waits on.
constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        uint16_t crc = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        tables[0][byte] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (unsigned byte = 0; byte < 256; ++byte) {
            const uint16_t previous = tables[k - 1][byte];
            tables[k][byte] =
                static_cast<uint16_t>((previous << 8) ^ tables[0][(previous >> 8) & 0xFF]);
        }
    return tables;
}

constexpr CrcTables kCrcTables = makeCrcTables();

} // namespace

uint16_t PacketProcessor::crc16(const uint8_t* data, size_t size)
{
    const auto& t = kCrcTables;
    uint16_t crc = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint8_t* d = data + i;
        crc =
            static_cast<uint16_t>(t[7][(crc >> 8) ^ d[0]] ^ t[6][(crc & 0xFF) ^ d[1]] ^ t[5][d[2]] ^
                                  t[4][d[3]] ^ t[3][d[4]] ^ t[2][d[5]] ^ t[1][d[6]] ^ t[0][d[7]]);
    }
    for (; i < size; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

PacketProcessor::Bytes PacketProcessor::buildPacket(uint8_t type, const Bytes& payload)
{
    const auto length = static_cast<uint16_t>(payload.size() + 3);
    Bytes frame;
    frame.reserve(payload.size() + kMinFrameSize);
    frame.push_back(kMagic0);
    frame.push_back(kMagic1);
    frame.push_back(static_cast<uint8_t>(length >> 8));
    frame.push_back(static_cast<uint8_t>(length & 0xFF));
    frame.push_back(type);
    frame.insert(frame.end(), payload.begin(), payload.end());
    const uint16_t crc = crc16(frame.data() + 2, frame.size() - 2);
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(kTail0);
    frame.push_back(kTail1);
    return frame;
}

PacketProcessor::Bytes PacketProcessor::buildCommandPacket(uint8_t type, const Bytes& payload)
{
    return buildPacket(type, payload);
}

PacketProcessor::Bytes PacketProcessor::buildFileCommand(uint8_t type, const Bytes& payload)
{
    return buildPacket(type, payload);
}

bool PacketProcessor::verifyPacket(const uint8_t* frame, size_t size)
{
    if (size < kMinFrameSize || frame[0] != kMagic0 || frame[1] != kMagic1 ||
        frame[size - 2] != kTail0 || frame[size - 1] != kTail1)
        return false;
    const size_t length = (size_t(frame[2]) << 8) | frame[3];
    if (length < 3 || size != length + kFrameOverhead)
        return false;
    const uint16_t stored = static_cast<uint16_t>((frame[2 + length] << 8) | frame[3 + length]);
    return crc16(frame + 2, length) == stored;
}

bool PacketProcessor::verifyPacket(const Bytes& frame)
{
    return verifyPacket(frame.data(), frame.size());
}

bool PacketProcessor::parsePacket(const uint8_t* frame, size_t size, uint8_t& type, Bytes& payload)
{
    if (!verifyPacket(frame, size))
        return false;
    const size_t length = (size_t(frame[2]) << 8) | frame[3];
    type = frame[4];
    payload.assign(frame + 5, frame + 5 + (length - 3));
    return true;
}

bool PacketProcessor::parsePacket(const Bytes& frame, uint8_t& type, Bytes& payload)
{
    return parsePacket(frame.data(), frame.size(), type, payload);
}

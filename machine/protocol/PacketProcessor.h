#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds, checks and splits the machine frame:
//   0x86 0x68 | LEN (big-endian, payload + 3) | type | payload | CRC-16 | 0x55 0xAA
// The CRC-16/XMODEM covers the LEN bytes from the length field on.
class PacketProcessor
{
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr uint8_t kMagic0 = 0x86;
    static constexpr uint8_t kMagic1 = 0x68;
    static constexpr uint8_t kTail0 = 0x55;
    static constexpr uint8_t kTail1 = 0xAA;
    static constexpr size_t kMinFrameSize = 9;
    // Bytes a frame adds around its LEN bytes: magic, trailer and checksum.
    static constexpr size_t kFrameOverhead = 6;

    // Packet types, host to machine ("out") and machine to host ("in").
    enum Type : uint8_t {
        RealtimeChar = 0xA1,
        TextCommand = 0xA2,
        TransferCommand = 0xB0,
        TransferMd5 = 0xB1,
        TransferView = 0xB2,
        TransferData = 0xB3,
        TransferEnd = 0xB4,
        TransferCancel = 0xB5,
        TransferRetry = 0xB6,
        FileQuery = 0xB7,
        StatusReport = 0x81,
        DiagnoseReport = 0x82,
        LoadInfo = 0x83,
        LoadFinished = 0x84,
        LoadError = 0x85,
        NormalInfo = 0x90,
        AlarmInfo = 0x91,
    };

    // LEN is the payload size + 3 cut to 16 bits: senders keep payloads
    // below 65 533 bytes.
    static Bytes buildPacket(uint8_t type, const Bytes& payload);
    static Bytes buildCommandPacket(uint8_t type, const Bytes& payload);
    static Bytes buildFileCommand(uint8_t type, const Bytes& payload);

    // True when the frame passes every check; then type and payload are
    // filled, otherwise they are left unchanged.
    static bool parsePacket(const Bytes& frame, uint8_t& type, Bytes& payload);
    static bool parsePacket(const uint8_t* frame, size_t size, uint8_t& type, Bytes& payload);
    static bool verifyPacket(const Bytes& frame);
    static bool verifyPacket(const uint8_t* frame, size_t size);

    // CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final XOR.
    static uint16_t crc16(const uint8_t* data, size_t size);
};

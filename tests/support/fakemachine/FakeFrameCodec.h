#pragma once
// The fake machine's own frame codec, written apart from the program's so
// that a fault in one cannot hide in the other:
//   0x86 0x68 | LEN (big-endian, payload + 3) | type | payload | CRC-16 | 0x55 0xAA
// with CRC-16/XMODEM over the LEN bytes from the length field on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fakemachine {

using Bytes = std::vector<uint8_t>;

struct Frame
{
    uint8_t type = 0;
    Bytes payload;

    std::string text() const { return std::string(payload.begin(), payload.end()); }
};

// Bit by bit, polynomial 0x1021, initial value 0.
uint16_t crc16Xmodem(const uint8_t* data, size_t size);

Bytes encodeFrame(uint8_t type, const Bytes& payload);
Bytes encodeFrame(uint8_t type, const std::string& text);

Bytes be32(int32_t value);
int32_t readBe32(const Bytes& bytes, size_t offset = 0);

// Cuts frames out of a byte stream; damaged bytes are skipped and counted.
class FrameDecoder
{
public:
    void feed(const uint8_t* data, size_t size);
    // The next complete, checked frame; false when more bytes are needed.
    bool next(Frame& frame);

    size_t droppedBytes() const { return m_dropped; }
    size_t pending() const { return m_buffer.size(); }

private:
    Bytes m_buffer;
    size_t m_dropped = 0;
};

} // namespace fakemachine

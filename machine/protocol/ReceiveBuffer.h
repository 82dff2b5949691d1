#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts machine frames out of a received byte stream. Plain bytes in, one
// checked frame (or one resynchronising drop) out per step; no Qt.
//
// A damaged stream costs at most the bytes up to the next 0x86 0x68 that
// begins a good frame: a wrong trailer drops the two magic bytes, a wrong
// checksum or length drops one byte, and resynchronising drops everything in
// front of the next magic.
class ReceiveBuffer
{
public:
    enum class Step {
        NeedMore,  // wait for more bytes
        Frame,     // a checked frame was taken out
        BadFooter, // the trailer was wrong; the magic was dropped
        BadFrame,  // checksum or length was wrong; one byte was dropped
    };

    void append(const uint8_t* data, size_t size);
    // One attempt; on Frame, type and payload hold the packet.
    Step next(uint8_t& type, std::vector<uint8_t>& payload);
    // Frees the consumed front; after it the buffer holds only pending bytes.
    void compact();

    size_t size() const { return m_data.size() - m_begin; }
    const uint8_t* data() const { return m_data.data() + m_begin; }

private:
    void consume(size_t count) { m_begin += count; }
    void resynchronise();

    std::vector<uint8_t> m_data;
    size_t m_begin = 0;
};

#include "machine/protocol/ReceiveBuffer.h"

#include "machine/protocol/PacketProcessor.h"

#include <cstring>

void ReceiveBuffer::append(const uint8_t* data, size_t size)
{
    if (m_begin > 0 && m_begin >= m_data.size() / 2)
        compact();
    m_data.insert(m_data.end(), data, data + size);
}

void ReceiveBuffer::compact()
{
    m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_begin));
    m_begin = 0;
}

void ReceiveBuffer::resynchronise()
{
    // Drop bytes until the buffer begins with the magic pair or holds one
    // byte, which may be the first half of a magic still on its way.
    const uint8_t* start = data();
    const size_t count = size();
    size_t at = 0;
    while (at + 1 < count) {
        const void* hit = std::memchr(start + at, PacketProcessor::kMagic0, count - 1 - at);
        if (!hit) {
            at = count - 1;
            break;
        }
        at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - start);
        if (start[at + 1] == PacketProcessor::kMagic1)
            break;
        ++at;
    }
    consume(at);
}

ReceiveBuffer::Step ReceiveBuffer::next(uint8_t& type, std::vector<uint8_t>& payload)
{
    if (size() < PacketProcessor::kMinFrameSize)
        return Step::NeedMore;
    resynchronise();
    if (size() < PacketProcessor::kMinFrameSize)
        return Step::NeedMore;

    const uint8_t* frame = data();
    const size_t length = (size_t(frame[2]) << 8) | frame[3];
    const size_t frameSize = length + PacketProcessor::kFrameOverhead;
    if (size() < frameSize)
        return Step::NeedMore;
    if (frame[length + 4] != PacketProcessor::kTail0 ||
        frame[length + 5] != PacketProcessor::kTail1) {
        consume(2);
        return Step::BadFooter;
    }
    if (!PacketProcessor::parsePacket(frame, frameSize, type, payload)) {
        consume(1);
        return Step::BadFrame;
    }
    consume(frameSize);
    return Step::Frame;
}

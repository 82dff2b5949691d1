/*
 * Changes part of a buffer's bytes and queues the same range for upload to GL.
 */
#include "simulation/prototypes/BufferRecord.h"

#include <cstring>
#include <stdexcept>

namespace TinyOGL {

void BufferRecord::write(std::size_t offset, const void* data, std::size_t size)
{
    // Comparing with the remaining space avoids offset + size, which could wrap around. A rejected
    // write changes nothing.
    if (offset > bytes.size() || size > bytes.size() - offset)
        throw std::out_of_range("Buffer write outside the buffer.");
    std::memcpy(bytes.data() + offset, data, size);
    pendingUploads.push_back({offset, size});
}

} // namespace TinyOGL

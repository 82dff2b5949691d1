#pragma once
// A vertex or index buffer of the knife prototypes: the data stays on the
// processor; the byte ranges changed since the last draw are kept as
// pending uploads, which the drawing context sends as sub-range writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TinyOGL {

struct ByteRange
{
    std::size_t offset = 0;
    std::size_t size = 0;
    bool operator==(const ByteRange& o) const { return offset == o.offset && size == o.size; }
};

struct BufferRecord
{
    std::string name;    // "indices" makes an element-array buffer
    unsigned handle = 0; // GL name once drawn
    int components = 3;
    std::vector<std::uint8_t> bytes;
    std::vector<ByteRange> pendingUploads;

    bool isIndexBuffer() const { return name == "indices"; }

    template <class T> void assign(const std::vector<T>& values)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        bytes.assign(p, p + values.size() * sizeof(T));
        pendingUploads.assign(1, ByteRange{0, bytes.size()});
    }
    // Copies size bytes from data to offset and records the range.
    void write(std::size_t offset, const void* data, std::size_t size);
};

} // namespace TinyOGL

#pragma once
// One immediate-mode batch's vertices: a staging array in main memory,
// allocated once at full capacity, and the GL buffer it is uploaded to at a
// flush (made at the first one, in the drawing context). A vertex is 28
// bytes: position x, y, z, then colour r, g, b, a, all floats.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

namespace ImRender {

struct VertexBuffer
{
    static constexpr uint32_t kVertexBytes = 28;

    // Vertices stored since the last flush.
    uint32_t count = 0;
    std::unique_ptr<unsigned char[]> data;
    // Bytes of the staging array.
    uint32_t capacity = 0;
    // The GL buffer name; 0 until the first upload.
    uint32_t id = 0;

    // Binds `id` to the array-buffer target.
    void Bind() const;
    // Room for `vertices` vertices in the staging array; needs no GL context.
    // `count` is not changed.
    void Create(int vertices);
    // Appends one vertex when it fits; a full batch drops it.
    void AddVertex(const glm::vec3& position, const glm::vec4& color);

    // What was staged, for readers of a frame's batches.
    glm::vec3 positionAt(uint32_t index) const;
    glm::vec4 colorAt(uint32_t index) const;
};

} // namespace ImRender

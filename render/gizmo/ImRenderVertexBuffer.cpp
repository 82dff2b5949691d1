/*
 * Stages coloured vertices in main memory as packed 28-byte records and reads them back by index.
 * Create has to come first, since AddVertex drops vertices while there is no array. The count is
 * both the write position and the bound for the two readers, which return zeros past it.
 */
#include "render/gizmo/ImRenderVertexBuffer.h"

#include "render/core/GlFunctions.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cstring>

namespace ImRender {

void VertexBuffer::Bind() const
{
    if (QOpenGLFunctions_4_1_Core* gl = RenderGl::functions())
        gl->glBindBuffer(GL_ARRAY_BUFFER, id);
}

void VertexBuffer::Create(int vertices)
{
    const uint32_t n = vertices > 0 ? static_cast<uint32_t>(vertices) : 0u;
    capacity = n * kVertexBytes;
    data = std::make_unique<unsigned char[]>(capacity);
}

void VertexBuffer::AddVertex(const glm::vec3& position, const glm::vec4& color)
{
    // Widened to 64 bits so that a large count cannot wrap. After Create(2) the capacity is 56: a
    // count of 1 needs 56 and fits, a count of 2 needs 84 and is dropped.
    if (!data || capacity < (static_cast<uint64_t>(count) + 1u) * kVertexBytes)
        return;
    unsigned char* at = data.get() + static_cast<std::size_t>(count) * kVertexBytes;
    const float values[7] = {position.x, position.y, position.z, color.r,
                             color.g,    color.b,    color.a};
    std::memcpy(at, values, sizeof values);
    ++count;
}

glm::vec3 VertexBuffer::positionAt(uint32_t index) const
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (index < count)
        std::memcpy(v, data.get() + static_cast<std::size_t>(index) * kVertexBytes, sizeof v);
    return {v[0], v[1], v[2]};
}

glm::vec4 VertexBuffer::colorAt(uint32_t index) const
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The 12 bytes skipped are the three position floats.
    if (index < count)
        std::memcpy(v, data.get() + static_cast<std::size_t>(index) * kVertexBytes + 12, sizeof v);
    return {v[0], v[1], v[2], v[3]};
}

} // namespace ImRender

#pragma once
// Many line meshes of one look drawn as one: their segments gathered once
// into one buffer of the drawing context and drawn in one call with the
// look of one of their materials. A copper layer holds hundreds of
// thousands of outlines; drawn one by one, each cost its own buffers and
// draw call every frame. The call reads the buffer as a buffer texture,
// six plain vertices a segment; a batch larger than the context's buffer
// textures take is drawn instanced from the same buffer.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class MeshInstanceLineMaterial;
class QOpenGLContext;
class ShaderProgram;

class LineBatch
{
public:
    LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;
    // Calls no OpenGL: the names go to their context's release list.
    ~LineBatch();

    // Whether the segments held were filled under `key` and live in the
    // current context.
    bool holds(std::uint64_t key) const;
    // Replaces the segments by `ends` (the start and end point of each, in
    // turn) in the current context, filed under `key`.
    void fill(std::uint64_t key, const std::vector<glm::vec3>& ends);
    // Draws the segments with the model matrix and `look`'s program and
    // uniforms, which must not be dotted (the batch keeps no distances).
    bool draw(MeshInstanceLineMaterial& look, Camera* camera, const glm::mat4& model);
    std::size_t segmentCount() const { return m_segments; }

private:
    void release();
    // Makes the buffer texture and vertex array of the plain draw over the
    // filled buffer, when the context's buffer textures take it.
    void pullFromBuffer();
    // Whether the names were made in the current context, and it is the
    // same context still (its serial, GlNameRelease).
    bool livesInCurrentContext() const;

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_vao = 0;
    std::uint32_t m_quad = 0;
    std::uint32_t m_buffer = 0;
    // The buffer texture over `m_buffer` and the vertex array without
    // inputs that the one plain draw takes; 0 when the batch is drawn
    // instanced.
    std::uint32_t m_ends = 0;
    std::uint32_t m_plainVao = 0;
    bool m_pulled = false;
    // One program object per context for every batch (shared builds).
    std::unique_ptr<ShaderProgram> m_pulling;
    std::size_t m_segments = 0;
    std::uint64_t m_key = 0;
    bool m_filled = false;
};

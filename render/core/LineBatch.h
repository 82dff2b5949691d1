#pragma once
// Many line meshes of one look drawn as one: their segments gathered once
// into one buffer of the drawing context and drawn in one instanced call
// with the look of one of their materials. A copper layer holds hundreds of
// thousands of outlines; drawn one by one, each cost its own buffers and
// draw call every frame.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class MeshInstanceLineMaterial;
class QOpenGLContext;

class LineBatch
{
public:
    LineBatch() = default;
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
    // Whether the names were made in the current context, and it is the
    // same context still (its serial, GlNameRelease).
    bool livesInCurrentContext() const;

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_vao = 0;
    std::uint32_t m_quad = 0;
    std::uint32_t m_buffer = 0;
    std::size_t m_segments = 0;
    std::uint64_t m_key = 0;
    bool m_filled = false;
};

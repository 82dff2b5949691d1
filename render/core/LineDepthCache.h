#pragma once
// The depth a large line batch writes, kept while nothing that decides it
// changes. A line draw is two passes over its vertices: the blended colour
// pass, then a depth pass (colour writes off) so that what is drawn later
// hides behind the strokes' cores. On a software rasteriser the vertex
// stage of a copper layer is most of a frame, and its depth pass the same
// again. The depth the pass leaves is the nearest of the batch's fragment
// depths and the depth already there, which does not depend on the rest
// of the frame: so a frame that sees the batch exactly as the one before
// it draws the depth pass once more into a texture of the nearest depths
// (blending by minimum), and that frame and every following one like it
// put the texture into the depth buffer with one screen-sized triangle,
// through the same depth test. The depth values are those of the depth
// pass bit for bit; only unmultisampled targets with the stencil test off
// and a depth test that keeps the nearer (LESS, LEQUAL) take part.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>

class QOpenGLContext;
class ShaderProgram;

class LineDepthCache
{
public:
    // Everything the depth pass reads that may change between frames.
    struct View
    {
        std::uint64_t batch = 0;
        glm::mat4 model{1.0f};
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec2 resolution{0.0f};
        float lineWidth = 0.0f;
        // Read from the context by `capture`.
        std::array<int, 4> viewport{};
        // The box when the scissor test is on, else an empty one.
        std::array<int, 4> scissor{};
        int framebuffer = 0;
        int depthFunc = 0;
        std::array<float, 2> depthRange{};
        bool operator==(const View& other) const;
    };
    enum class Step {
        // Draw the depth pass as ever (the view is new or the state does
        // not allow the cache).
        Draw,
        // Draw it into the cache (`record`), then `merge`.
        Record,
        // `merge` the cached depth.
        Reuse,
    };

    LineDepthCache();
    LineDepthCache(const LineDepthCache&) = delete;
    LineDepthCache& operator=(const LineDepthCache&) = delete;
    // Calls no OpenGL: the names go to their context's release list.
    ~LineDepthCache();

    // The step for a frame that sees `view` (its context fields filled
    // here from the current context) with depth writes on.
    Step step(View view);
    // Binds the cache, cleared, as the target of the depth pass; `end`
    // gives back the target before it. False (nothing bound) when the
    // cache cannot be made.
    bool beginRecord();
    void endRecord();
    // Writes the cached depth into the current target's depth buffer.
    void merge();

private:
    void release();
    bool ensureTarget(int width, int height);

    QOpenGLContext* m_context = nullptr;
    std::uint64_t m_serial = 0;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_texture = 0;
    std::uint32_t m_vao = 0;
    int m_width = 0, m_height = 0;
    std::unique_ptr<ShaderProgram> m_merge;
    View m_last;
    bool m_haveLast = false;
    bool m_recorded = false;
    int m_savedFramebuffer = 0;
};

/*
 * Tracks a dragged rectangle on the CPU and uploads it to OpenGL only when it is drawn. Each mouse
 * step rewrites the edge vertices and sets a flag, so those calls need no current context. The
 * draw call creates the GL objects, uploads pending vertices and draws the lines. Once the drag
 * has ended, the corners remain for the pixel box used in picking.
 */
#include "render/MouseTrackRect.h"

#include "render/core/GlFunctions.h"
#include "render/core/GlNameRelease.h"
#include "render/core/MaterialScreen.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/common.hpp>

#include <algorithm>

MouseTrackRect::MouseTrackRect() = default;

MouseTrackRect::~MouseTrackRect()
{
    releaseGl();
}

void MouseTrackRect::releaseGl()
{
    using GlNameRelease::Kind;
    // Names mean something only in the context that made them, so they are queued with it instead
    // of being deleted in whichever context is current. The zeros afterwards make the next draw
    // build new ones.
    GlNameRelease::later(madeIn, Kind::VertexArray, vao);
    GlNameRelease::later(madeIn, Kind::Buffer, vbo);
    GlNameRelease::later(madeIn, Kind::Buffer, ebo);
    vao = vbo = ebo = 0;
    madeIn = nullptr;
}

void MouseTrackRect::start(const glm::vec3& point)
{
    startPoint = endPoint = point;
    update();
    active = true;
}

void MouseTrackRect::move(const glm::vec3& point)
{
    endPoint = point;
    update();
}

void MouseTrackRect::end(const glm::vec3& point)
{
    endPoint = point;
    // Only y is ordered. A drag from (-0.2, 0.5) to (0.3, -0.1) leaves startPoint at (0.3, -0.1),
    // so startPoint.x may still be the larger one.
    swapped = startPoint.y > point.y;
    if (swapped) {
        endPoint = startPoint;
        startPoint = point;
    }
    update();
    active = false;
}

glm::vec3 MouseTrackRect::toPixel(const glm::vec3& point, int width, int height)
{
    // Maps -1..1 to 0..size with y counted from the bottom: in an 800 by 600 view, (0, 0.5)
    // becomes (400, 450).
    return {(point.x * 0.5f + 0.5f) * static_cast<float>(width),
            (point.y * 0.5f + 0.5f) * static_cast<float>(height), 0.0f};
}

void MouseTrackRect::update()
{
    const float sx = startPoint.x, sy = startPoint.y, ex = endPoint.x, ey = endPoint.y;
    // Corners repeat because GL_LINES takes vertices in pairs, one pair for each edge.
    vertices = {{sx, sy, 0.0f}, {sx, ey, 0.0f}, {sx, ey, 0.0f}, {ex, ey, 0.0f},
                {ex, ey, 0.0f}, {ex, sy, 0.0f}, {ex, sy, 0.0f}, {sx, sy, 0.0f}};
    uploadPending = true;
}

bool MouseTrackRect::getPickRect(int width, int height, glm::vec3& origin, glm::vec3& size)
{
    const glm::vec3 a = toPixel(startPoint, width, height);
    const glm::vec3 b = toPixel(endPoint, width, height);
    // Taking min and max makes the box independent of the drag direction, including x, which end
    // leaves unordered.
    origin = glm::min(a, b);
    size = glm::max(a, b) - origin;
    const bool small = size.x < 7.0f || size.y < 7.0f;
    // One short side is enough: a 40 by 3 drag becomes 40 by 7 and its origin moves by (-20,
    // -3.5). A click at (100, 100) gives origin (96.5, 96.5).
    if (small) {
        size.x = std::max(size.x, 7.0f);
        size.y = std::max(size.y, 7.0f);
        size.z = std::max(size.z, 0.0f);
        origin -= size * 0.5f;
    }
    return small;
}

void MouseTrackRect::draw(Camera* camera)
{
    auto* gl = RenderGl::functions();
    QOpenGLContext* context = RenderGl::currentContext();
    if (!active || !gl || !context)
        return;
    // Vertex array objects are not shared between contexts, so a change of context means building
    // everything again.
    if (vao != 0 && madeIn != context)
        releaseGl();
    if (!material)
        material = std::make_unique<MaterialScreen>();
    if (vao == 0) {
        madeIn = context;
        gl->glGenVertexArrays(1, &vao);
        gl->glGenBuffers(1, &vbo);
        gl->glGenBuffers(1, &ebo);
        gl->glBindVertexArray(vao);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                         GL_DYNAMIC_DRAW);
        // The new buffer has no storage, so the vertices must be sent even if the rectangle has
        // not changed.
        uploadPending = true;
    }
    gl->glBindVertexArray(vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (uploadPending) {
        gl->glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)),
                         vertices.data(), GL_DYNAMIC_DRAW);
        uploadPending = false;
    }
    material->apply(camera);
    if (material->program) {
        const int position = material->program->attributeLocation("position");
        if (position != -1) {
            const auto index = static_cast<GLuint>(position);
            gl->glEnableVertexAttribArray(index);
            gl->glVertexAttribDivisor(index, 0);
            // Records the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo has to be bound
            // before it.
            gl->glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
    }
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    // With an element buffer bound, the null argument is a byte offset of 0 into it.
    gl->glDrawElements(GL_LINES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    gl->glBindVertexArray(0);
}

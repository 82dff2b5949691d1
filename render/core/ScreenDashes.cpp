/*
 * Measures how far along a polyline each vertex lies in screen pixels and feeds that to the shader
 * as the `distance` attribute. The lengths depend on the camera, so `bind` refills and uploads
 * them on every call. The caller owns the vector, the buffer and its size, and must pass the same
 * three each time.
 */
#include "render/core/ScreenDashes.h"

#include "render/core/Camera.h"
#include "render/core/Geometry.h"
#include "render/core/GlFunctions.h"
#include "render/core/ShaderProgram.h"

#include <QOpenGLFunctions_4_1_Core>

#include <glm/glm.hpp>

void ScreenDashes::bind(Geometry* geometry, Camera* camera, ShaderProgram* program,
                        std::vector<float>& distances, uint32_t& buffer, int32_t& bufferBytes)
{
    auto* gl = RenderGl::functions();
    if (!gl || !geometry)
        return;
    const auto& points = geometry->position.data;
    // One float per point, not three: 100 points take 400 bytes.
    const auto bytes = static_cast<int32_t>(points.size() * sizeof(float));
    // The buffer only grows. After 400 bytes, a line needing 240 reuses it and overwrites just the
    // front.
    if (bytes > bufferBytes || buffer == 0) {
        bufferBytes = std::max(bytes, bufferBytes);
        if (buffer != 0)
            gl->glDeleteBuffers(1, &buffer);
        gl->glGenBuffers(1, &buffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glBufferData(GL_ARRAY_BUFFER, bufferBytes, nullptr, GL_DYNAMIC_DRAW);
    }
    fillDistances(points, camera, distances);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > 0)
        gl->glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, distances.data());
    // -1 means the program has no such input, and the attribute is then left alone.
    const int location = program ? program->attributeLocation("distance") : -1;
    if (location >= 0) {
        const auto index = static_cast<GLuint>(location);
        gl->glEnableVertexAttribArray(index);
        // Divisor 0 advances the value per vertex, undoing any per-instance setting left on this
        // index.
        gl->glVertexAttribDivisor(index, 0);
        gl->glVertexAttribPointer(index, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
}

void ScreenDashes::fillDistances(const std::vector<glm::vec3>& points, Camera* camera,
                                 std::vector<float>& distances)
{
    distances.assign(points.size(), 0.0f);
    if (!camera || points.empty())
        return;
    const glm::mat4 m = camera->projectionMatrix() * camera->viewMatrix();
    const glm::vec2 viewport(camera->viewportWidth, camera->viewportHeight);
    auto toPixels = [&](const glm::vec3& p) {
        const glm::vec4 q = m * glm::vec4(p, 1.0f);
        // Maps -1..1 to 0..viewport: 0.5 on a width of 800 gives 0.75 * 800 = 600.
        return (glm::vec2(q) / q.w * 0.5f + 0.5f) * viewport;
    };
    glm::vec2 previous = toPixels(points[0]);
    // Each entry adds one segment to the sum before it, so dashes run on across corners: pixels
    // (0,0), (3,4), (3,10) give 0, 5, 11.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 pixel = toPixels(points[i]);
        distances[i] = distances[i - 1] + glm::length(pixel - previous);
        previous = pixel;
    }
}

ScreenDashes::Style ScreenDashes::styleFor(int state)
{
    // State 0 and numbers outside 1 to 4 take the default row.
    switch (state) {
    case 1:
        return {false, 3.0f, 5.0f, 5.0f};
    case 2:
        return {true, 1.2f, 5.0f, 5.0f};
    case 3:
        return {true, 3.0f, 5.0f, 5.0f};
    case 4:
        return {true, 4.0f, 15.0f, 5.0f};
    default:
        return {false, 1.2f, 5.0f, 5.0f};
    }
}

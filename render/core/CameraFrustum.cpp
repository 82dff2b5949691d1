// Pick frusta of a screen rectangle, and the view camera's work-frame view.

#include "render/core/Camera.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace {

// c0..c3 the rectangle near, c4..c7 far (at -0.95 and 0.95 of the depth
// range), in world space.
std::array<glm::vec3, 8> frustumCorners(const Camera& camera, glm::vec2 a, glm::vec2 b,
                                        bool screenPixels)
{
    // Pixels count y down from the top while clip space counts it up, so y is flipped. In an 800
    // by 600 viewport, pixel (200, 150) becomes (-0.5, 0.5).
    if (screenPixels) {
        const auto toNdc = [&](glm::vec2 p) {
            return glm::vec2(2.0f * p.x / camera.viewportWidth - 1.0f,
                             1.0f - 2.0f * p.y / camera.viewportHeight);
        };
        a = toNdc(a);
        b = toNdc(b);
    }
    // Sorting the two points makes the result independent of the direction of the drag, and fixes
    // the corner order the edge table and the planes rely on.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    const glm::vec2 rect[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const glm::mat4 inverse = glm::inverse(camera.projectionMatrix() * camera.viewMatrix());
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = inverse * glm::vec4(rect[i % 4], i < 4 ? -0.95f : 0.95f, 1.0f);
        // The inverse of a perspective projection leaves w different from 1, so the division is
        // what gives the world position.
        corners[static_cast<std::size_t>(i)] = glm::vec3(p) / p.w;
    }
    return corners;
}

} // namespace

std::vector<glm::vec3> Camera::createScreenFrustum()
{
    return createScreenFrustumClip(glm::vec2(-1.0f), glm::vec2(1.0f), false);
}

std::vector<glm::vec3> Camera::createScreenFrustumClip(glm::vec2 a, glm::vec2 b, bool screenPixels)
{
    const std::array<glm::vec3, 8> c = frustumCorners(*this, a, b, screenPixels);
    // The near loop, the far loop, then the four edges joining them; each pair of returned points
    // is one line segment, 24 points in all.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<glm::vec3> points;
    points.reserve(24);
    for (const auto& edge : edges) {
        points.push_back(c[static_cast<std::size_t>(edge[0])]);
        points.push_back(c[static_cast<std::size_t>(edge[1])]);
    }
    return points;
}

// Builds the four side planes only: nothing bounds the volume at its near and far ends. Each plane
// is a point on it and a unit normal pointing inwards.
glm::myfrustum Camera::createScreenFrustumClipPlane(glm::vec2 a, glm::vec2 b, bool screenPixels)
{
    const std::array<glm::vec3, 8> c = frustumCorners(*this, a, b, screenPixels);
    // The mean of the corners lies inside the volume, which makes it the reference for the side
    // each normal must face.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : c)
        centre += p / 8.0f;
    glm::myfrustum frustum;
    for (std::size_t k = 0; k < 4; ++k) {
        const glm::vec3& p0 = c[k];
        const glm::vec3& p1 = c[(k + 1) % 4];
        const glm::vec3& p2 = c[k + 4];
        glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        if (glm::dot(centre - p0, n) < 0.0f)
            n = -n;
        frustum.planes[k] = {p0, n};
    }
    return frustum;
}

void Camera::toHomeForCoordinate()
{
    glm::mat4 m(1.0f);
    // Nothing happens without an active work frame.
    if (!activeWorkFrame(m))
        return;
    const float d = std::min(std::max(glm::length(target - eye), 100.0f), 500.0f);
    std::cout << "Original distance: " << glm::length(target - eye) << '\n';
    // glm indexes the column first, so this reads the third row of the matrix, and t below the
    // second. For an identity frame n is (0, 0, 1) and t is (0, 1, 0), which puts the eye at
    // target + d along z.
    const glm::vec3 n = glm::normalize(glm::vec3(m[0][2], m[1][2], m[2][2]));
    const glm::vec3 t = glm::normalize(glm::vec3(m[0][1], m[1][1], m[2][1]));
    if (std::fabs(m[1][2]) <= 0.5f) {
        eye = target + d * n;
        up = t;
    } else {
        eye = target - d * n;
        up = glm::vec3(t.x, t.y, -t.z);
    }
    orthoLeft = homeOrtho[0];
    orthoRight = homeOrtho[1];
    orthoTop = homeOrtho[2];
    orthoBottom = homeOrtho[3];
}

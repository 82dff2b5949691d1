/*
 * Builds the mesh of a navigation cube and finds which of its 26 faces, edges and corners lies
 * under the mouse. One table of boxes serves both: cubeVertices emits triangles in table order, so
 * a region's first vertex and count address its part of the mesh, and pickRegion returns an index
 * into the same table, which turnCamera makes into a viewpoint. Picking rebuilds its ray from the
 * view and projection given here, so the cube must be drawn with the same camera and distance.
 * Mouse rows count from the top, the cube's rectangle from the bottom.
 */
#include "render/ViewCubeGeometry.h"

#include "render/core/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ViewCube {

namespace {

// The cube spans -kH..kH. Edge and corner strips are kQ wide, which leaves a face region of 0.5 by
// 0.5 in the middle of each side.
constexpr float kQ = 0.25f, kH = 0.5f;

Region region(int first, int count, glm::vec3 lo, glm::vec3 hi)
{
    return Region{first, count, lo, hi};
}

// Texture coordinates of a point on a face with outward normal `n`.
glm::vec2 faceUv(const glm::vec3& n, const glm::vec3& p)
{
    // Each side fills a quarter-by-quarter tile of an unfolded cross, and neighbouring tiles meet
    // at shared cube edges. On +Z, the corner (-0.5, -0.5) maps to (0.25, 0.75) and (0.5, 0.5) to
    // (0.5, 1).
    if (n.z > 0.5f)
        return {0.375f + 0.25f * p.x, 0.875f + 0.25f * p.y};
    if (n.y < -0.5f)
        return {0.375f + 0.25f * p.x, 0.625f + 0.25f * p.z};
    if (n.z < -0.5f)
        return {0.375f + 0.25f * p.x, 0.375f - 0.25f * p.y};
    if (n.y > 0.5f)
        return {0.375f + 0.25f * p.x, 0.125f - 0.25f * p.z};
    if (n.x < -0.5f)
        return {0.125f - 0.25f * p.y, 0.625f + 0.25f * p.z};
    return {0.625f + 0.25f * p.y, 0.625f + 0.25f * p.z};
}

bool contains(const Region& r, const glm::vec3& p)
{
    // Face boxes have no thickness, so the slack absorbs rounding in their plane. It is far below
    // the 0.125 between a square's centre and the nearest region border, so no square joins two
    // regions.
    constexpr float e = 1e-4f;
    return p.x >= r.boxMin.x - e && p.x <= r.boxMax.x + e && p.y >= r.boxMin.y - e &&
           p.y <= r.boxMax.y + e && p.z >= r.boxMin.z - e && p.z <= r.boxMax.z + e;
}

// Position, normal and texture coordinates go out as eight floats in this order, which the vertex
// attributes have to follow.
void pushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec3& n, glm::vec2 uv)
{
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
}

} // namespace

const std::array<Region, kRegionCount>& regions()
{
    const float s = kQ, h = kH;
    // Each first vertex is the sum of the counts before it, so reordering rows means renumbering
    // them. Faces and edges cover four grid squares, 4 * 6 = 24 vertices, and corners three, 18;
    // together 576.
    static const std::array<Region, kRegionCount> table = {{
        region(0, 24, {-s, s, s}, {s, h, h}),        // edge +Y+Z
        region(24, 24, {-s, -s, h}, {s, s, h}),      // face +Z
        region(48, 24, {-s, h, -s}, {s, h, s}),      // face +Y
        region(72, 24, {-s, s, -h}, {s, h, -s}),     // edge +Y-Z
        region(96, 24, {-s, -s, -h}, {s, s, -h}),    // face -Z
        region(120, 24, {-h, -s, -s}, {-h, s, s}),   // face -X
        region(144, 24, {-s, -h, -s}, {s, -h, s}),   // face -Y
        region(168, 24, {h, -s, -s}, {h, s, s}),     // face +X
        region(192, 24, {s, s, -s}, {h, h, s}),      // edge +X+Y
        region(216, 24, {-h, s, -s}, {-s, h, s}),    // edge -X+Y
        region(240, 24, {-h, -s, s}, {-s, s, h}),    // edge -X+Z
        region(264, 24, {s, -s, s}, {h, s, h}),      // edge +X+Z
        region(288, 24, {s, -s, -h}, {h, s, -s}),    // edge +X-Z
        region(312, 24, {-h, -s, -h}, {-s, s, -s}),  // edge -X-Z
        region(336, 18, {-h, s, s}, {-s, h, h}),     // corner -X+Y+Z
        region(354, 18, {s, s, s}, {h, h, h}),       // corner +X+Y+Z
        region(372, 18, {s, s, -h}, {h, h, -s}),     // corner +X+Y-Z
        region(390, 18, {-h, s, -h}, {-s, h, -s}),   // corner -X+Y-Z
        region(408, 18, {-h, -h, -h}, {-s, -s, -s}), // corner -X-Y-Z
        region(426, 24, {-h, -h, -s}, {-s, -s, s}),  // edge -X-Y
        region(450, 18, {-h, -h, s}, {-s, -s, h}),   // corner -X-Y+Z
        region(468, 24, {-s, -h, s}, {s, -s, h}),    // edge -Y+Z
        region(492, 18, {s, -h, s}, {h, -s, h}),     // corner +X-Y+Z
        region(510, 24, {s, -h, -s}, {h, -s, s}),    // edge +X-Y
        region(534, 18, {s, -h, -h}, {h, -s, -s}),   // corner +X-Y-Z
        region(552, 24, {-s, -h, -h}, {s, -s, -s}),  // edge -Y-Z
    }};
    return table;
}

std::vector<float> cubeVertices()
{
    // The 96 grid squares of the surface, 0.25 wide, each with its face's
    // outward normal and the two in-face axes (a x b = n, so the squares
    // wind counter-clockwise seen from outside).
    struct Square
    {
        glm::vec3 centre, n, a, b;
    };
    std::vector<Square> squares;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 a(0.0f), b(0.0f);
            a[(axis + 1) % 3] = 1.0f;
            b[(axis + 2) % 3] = 1.0f;
            // For axis 0, y x z gives +x; swapped, z x y gives -x, so the negative side winds
            // outward too.
            if (sign < 0.0f)
                std::swap(a, b);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    squares.push_back({n * kH + a * (-0.375f + kQ * static_cast<float>(i)) +
                                           b * (-0.375f + kQ * static_cast<float>(j)),
                                       n, a, b});
        }
    }
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(kCubeVertices) * kFloatsPerVertex);
    // Going through the regions on the outside keeps each one's triangles contiguous, as its
    // vertex range requires.
    for (const Region& r : regions()) {
        for (const Square& sq : squares) {
            if (!contains(r, sq.centre))
                continue;
            const float e = kQ / 2.0f;
            const glm::vec3 p0 = sq.centre - sq.a * e - sq.b * e;
            const glm::vec3 p1 = sq.centre + sq.a * e - sq.b * e;
            const glm::vec3 p2 = sq.centre + sq.a * e + sq.b * e;
            const glm::vec3 p3 = sq.centre - sq.a * e + sq.b * e;
            for (const glm::vec3& p : {p0, p1, p2, p0, p2, p3})
                pushVertex(out, p, sq.n, faceUv(sq.n, p));
        }
    }
    return out;
}

std::vector<float> overlayVertices()
{
    std::vector<float> out;
    const glm::vec3 n(0.0f, 0.0f, 1.0f);
    const auto rect = [&](float x0, float y0, float x1, float y1) {
        for (const glm::vec2 p : {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1),
                                  glm::vec2(x0, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)})
            pushVertex(out, glm::vec3(p, 0.0f), n, glm::vec2(0.0f));
    };
    // These bounds are the ones overHome tests, as fractions of the cube's rectangle; change both
    // together.
    rect(0.01f, 0.01f, 0.21f, 0.21f);
    for (const glm::vec2 p :
         {glm::vec2(0.035f, 0.105f), glm::vec2(0.11f, 0.185f), glm::vec2(0.185f, 0.105f)})
        pushVertex(out, glm::vec3(p, 0.0f), n, glm::vec2(0.0f));
    // The top at 0.115 overlaps the triangle's base at 0.105, so no gap shows between them.
    // Vertices 0..5 are the backing square, 6..8 the triangle and 9..14 this rectangle.
    rect(0.055f, 0.04f, 0.165f, 0.115f);
    return out;
}

glm::mat4 cubeViewMatrix(const Camera& camera, float distance)
{
    // Only the camera's direction is used, so zooming the scene leaves the cube's size alone. The
    // eye must differ from the target, or there is no direction to normalize.
    const glm::vec3 eye = glm::normalize(camera.eye - camera.target) * distance;
    return glm::lookAt(eye, glm::vec3(0.0f), camera.up);
}

glm::mat4 cubeProjection(const Camera& camera)
{
    // The near and far planes are the scene camera's, so the distance must keep the cube, which
    // reaches 0.87 from its centre, between them.
    const float w = camera.viewCubeRect[2], h = camera.viewCubeRect[3];
    return glm::perspective(glm::radians(45.0f), h != 0.0f ? w / h : 1.0f, camera.nearPlane,
                            camera.farPlane);
}

int pickRegion(const glm::vec3& origin, const glm::vec3& direction)
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < kRegionCount; ++i) {
        const Region& r = regions()[static_cast<std::size_t>(i)];
        // Each axis narrows the stretch of the ray inside the box; starting at 0 ignores what lies
        // behind the origin. From (0, 0, 3) along -z, face +Z is entered at 2.499 and face -Z at
        // 3.499, so +Z wins.
        float nearEnd = 0.0f, farEnd = std::numeric_limits<float>::max();
        bool missed = false;
        for (int axis = 0; axis < 3 && !missed; ++axis) {
            // Growing the boxes by 0.001 gives the flat faces some thickness to hit.
            const float lo = r.boxMin[axis] - 0.001f, hi = r.boxMax[axis] + 0.001f;
            // A ray parallel to the slab would divide by almost zero; it can only hit if it starts
            // between the two planes.
            if (std::fabs(direction[axis]) < 1e-7f) {
                missed = origin[axis] < lo || origin[axis] > hi;
                continue;
            }
            float t0 = (lo - origin[axis]) / direction[axis];
            float t1 = (hi - origin[axis]) / direction[axis];
            if (t0 > t1)
                std::swap(t0, t1);
            nearEnd = std::max(nearEnd, t0);
            farEnd = std::min(farEnd, t1);
            missed = nearEnd > farEnd;
        }
        // Strictly nearer only: on a tie the lower index stays.
        if (!missed && farEnd >= 0.0f && nearEnd < bestDistance) {
            best = i;
            bestDistance = nearEnd;
        }
    }
    return best;
}

bool insideRect(const Camera& camera, int x, int y)
{
    const float* rect = camera.viewCubeRect;
    // In a viewport 600 high, mouse row 0 becomes 599 and row 599 becomes 0.
    const auto flippedY = static_cast<float>(static_cast<int>(camera.viewportHeight) - 1 - y);
    const auto fx = static_cast<float>(x);
    return rect[0] <= fx && fx <= rect[0] + rect[2] && rect[1] <= flippedY &&
           flippedY <= rect[1] + rect[3];
}

bool overHome(const Camera& camera, int x, int y)
{
    const float* rect = camera.viewCubeRect;
    const float H = static_cast<float>(static_cast<int>(camera.viewportHeight));
    // A rectangle without width or height gives an infinity or NaN here, which fails the range
    // test below.
    const float qx = (static_cast<float>(x) - rect[0]) / rect[2];
    const float qy = (H - 1.0f - static_cast<float>(y) - rect[1]) / rect[3];
    return qx >= 0.01f && qx <= 0.21f && qy >= 0.01f && qy <= 0.21f;
}

int regionAt(const Camera& camera, float distance, int mouseX, int mouseY)
{
    if (!insideRect(camera, mouseX, mouseY))
        return -1;
    const float* rect = camera.viewCubeRect;
    const float H = static_cast<float>(static_cast<int>(camera.viewportHeight));
    // In a rectangle 100 wide, a mouse 25 pixels from its left edge gives 2 * 25 / 100 - 1 = -0.5.
    const glm::vec2 ndc(2.0f * (static_cast<float>(mouseX) - rect[0]) / rect[2] - 1.0f,
                        2.0f * (H - 1.0f - static_cast<float>(mouseY) - rect[1]) / rect[3] - 1.0f);
    const glm::mat4 view = cubeViewMatrix(camera, distance);
    const glm::vec4 e = glm::inverse(cubeProjection(camera)) * glm::vec4(ndc, -1.0f, 1.0f);
    // The inverse perspective gives x and y at view depth -1, so z is set to -1 without dividing
    // by w. The final 0 makes it a direction, which the view's translation does not move.
    const glm::vec3 direction =
        glm::normalize(glm::vec3(glm::inverse(view) * glm::vec4(e.x, e.y, -1.0f, 0.0f)));
    // Has to equal the eye in cubeViewMatrix, or picks drift away from the drawn cube.
    const glm::vec3 origin = glm::normalize(camera.eye - camera.target) * distance;
    return pickRegion(origin, direction);
}

int hoveredRegion(const Camera& camera, float distance, int mouseX, int mouseY)
{
    // The home square lies inside the cube's rectangle and takes precedence over a region behind
    // it.
    if (overHome(camera, mouseX, mouseY))
        return -1;
    return regionAt(camera, distance, mouseX, mouseY);
}

std::array<int, 4> deviceViewport(const Camera& camera)
{
    const float ratio = std::max(1.0f, camera.pixelRatio);
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = static_cast<int>(std::lround(camera.viewCubeRect[i] * ratio));
    // Sizes that are zero, negative or 1 all end as 1, so the viewport is never empty.
    for (std::size_t i = 2; i < 4; ++i)
        if (v[i] < 2)
            v[i] = 1;
    return v;
}

void turnCamera(Camera& camera, int index)
{
    if (index < 0 || index >= kRegionCount)
        return;
    const Region& r = regions()[static_cast<std::size_t>(index)];
    // The box's middle points from the cube's centre to the region: edge +Y+Z gives (0, 0.375,
    // 0.375), a view from 45 degrees.
    glm::vec3 direction = (r.boxMin + r.boxMax) * 0.5f;
    if (glm::dot(direction, direction) <= 1e-8f)
        return;
    direction = glm::normalize(direction);
    camera.target = camera.homeTarget;
    // The distance comes from the home view, so turning also drops the current zoom and pan. A
    // home distance of 100 becomes 23.57 in perspective.
    float distance = glm::length(camera.homeEye - camera.homeTarget);
    if (camera.perspective)
        distance *= 0.2357f;
    camera.eye = camera.target + direction * distance;
    // Looking straight along z, an up vector of z would be parallel to the view and leave the roll
    // undefined, so y takes over.
    camera.up = std::fabs(direction.z) > 0.9999f ? glm::vec3(0.0f, 1.0f, 0.0f)
                                                 : glm::vec3(0.0f, 0.0f, 1.0f);
}

} // namespace ViewCube

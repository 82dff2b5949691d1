/*
 * Projects simple scene geometry on the CPU and passes it to the draw list as flat primitives,
 * which carry no depth. Grid lines are clipped against the six planes taken from view and
 * projection, then projected. Cube faces are kept or dropped whole by their centre, collected,
 * sorted by depth and painted from far to near. Both entry points take their matrices from the
 * caller and use the Context for the draw list and rectangle, and without a draw list they do
 * nothing.
 */
#include "geometry/gizmo/GizmoGrid.h"

#include "geometry/gizmo/GizmoCamera.h"
#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace ImGuizmo {

namespace {

struct CubeFace
{
    float depth;
    ScreenPoint points[4];
    PackedColor color;
};

// Faces of this many cubes sort on the stack; more take the heap.
constexpr int kStackCubes = 32;

float distanceToPlane(const vec_t& point, const vec_t& plane)
{
    // Points inside have a result of 0 or more. The offset w has the opposite sign to the planes
    // of RayPlaneDistance.
    return Dot(plane, point) + plane.w;
}

void moveTowards(vec_t& from, const vec_t& to, float t)
{
    from = from + (to - from) * t;
}

// Clips the segment to the six planes; false when nothing is left.
bool clipToFrustum(vec_t& a, vec_t& b, const vec_t* frustum)
{
    for (int i = 0; i < 6; ++i) {
        const float dA = distanceToPlane(a, frustum[i]);
        const float dB = distanceToPlane(b, frustum[i]);
        if (dA < 0.0f && dB < 0.0f)
            return false;
        if (dA > 0.0f && dB > 0.0f)
            continue;
        // Moves the outside end onto the plane: distances -1 and 3 give t = 1 / 4. At most one end
        // is outside at this point, so both distances still hold.
        if (dA < 0.0f)
            moveTowards(a, b, std::fabs(dA) / std::fabs(dA - dB));
        if (dB < 0.0f)
            moveTowards(b, a, std::fabs(dB) / std::fabs(dA - dB));
    }
    return true;
}

} // namespace

void DrawGrid(const float* view, const float* projection, const float* matrix, float halfSize)
{
    DrawSink* sink = Context().DrawList;
    if (!sink)
        return;
    const matrix_t viewProjection = MatrixFromFloats(view) * MatrixFromFloats(projection);
    vec_t frustum[6];
    ComputeFrustumPlanes(frustum, viewProjection.m16);
    const matrix_t toScreen = MatrixFromFloats(matrix) * viewProjection;

    // Positions count up from -halfSize, so 10 gives 21 of them with two lines each, while 2.5
    // runs over -2.5, -1.5 and so on and has no centre line.
    for (float f = -halfSize; f <= halfSize; f += 1.0f) {
        for (int direction = 0; direction < 2; ++direction) {
            vec_t a = direction ? makeVect(-halfSize, 0.0f, f) : makeVect(f, 0.0f, -halfSize);
            vec_t b = direction ? makeVect(halfSize, 0.0f, f) : makeVect(f, 0.0f, halfSize);
            if (!clipToFrustum(a, b, frustum))
                continue;
            PackedColor color = 0xFF808080;
            float thickness = 1.0f;
            // Zero is tested first because it is also a multiple of ten.
            if (std::fabs(f) < FLT_EPSILON) {
                color = 0xFF404040;
                thickness = 2.3f;
            } else if (std::fmod(std::fabs(f), 10.0f) < FLT_EPSILON) {
                color = 0xFF909090;
                thickness = 1.5f;
            }
            sink->AddLine(WorldToScreen(a, toScreen), WorldToScreen(b, toScreen), color, thickness);
        }
    }
}

void DrawCubes(const float* view, const float* projection, const float* matrices, int count)
{
    DrawSink* sink = Context().DrawList;
    if (!sink || count <= 0)
        return;
    const matrix_t viewProjection = MatrixFromFloats(view) * MatrixFromFloats(projection);
    vec_t frustum[6];
    ComputeFrustumPlanes(frustum, viewProjection.m16);

    CubeFace onStack[6 * kStackCubes];
    std::vector<CubeFace> onHeap;
    CubeFace* faces = onStack;
    if (count > kStackCubes) {
        // The count is widened before the multiplication, which could overflow an int.
        onHeap.resize(std::size_t(count) * 6);
        faces = onHeap.data();
    }
    int faceCount = 0;
    for (int cube = 0; cube < count; ++cube) {
        const matrix_t model = MatrixFromFloats(matrices + 16 * cube);
        const matrix_t toClip = model * viewProjection;
        for (int face = 0; face < 6; ++face) {
            // Faces 0 to 2 are the +X, +Y and +Z sides and 3 to 5 the opposite ones: face 4 has
            // axis 1 and sign -1, so its centre is at y = -0.5.
            const int normalAxis = face % 3;
            const vec_t& n = UnitDirection(normalAxis);
            const vec_t& a = UnitDirection((normalAxis + 1) % 3);
            const vec_t& b = UnitDirection((normalAxis + 2) % 3);
            const float sign = face > 2 ? -1.0f : 1.0f;

            vec_t centre;
            centre.TransformPoint(n * (0.5f * sign), model);
            bool inside = true;
            for (int i = 0; i < 6 && inside; ++i)
                inside = distanceToPlane(centre, frustum[i]) >= 0.0f;
            if (!inside)
                continue;

            // The order walks round the edge, as a filled polygon needs; a negative sign mirrors
            // the corners through the cube's centre.
            const vec_t corners[4] = {n + a + b, n + a - b, n - a - b, n - a + b};
            CubeFace& record = faces[faceCount++];
            for (int i = 0; i < 4; ++i)
                record.points[i] = WorldToScreen(corners[i] * (0.5f * sign), toClip);
            // Sets the top bit of the three colour channels, which lightens the axis colour: 0x40
            // becomes 0xC0. Alpha is left as it is.
            record.color =
                StyleColorPacked(static_cast<COLOR>(COLOR_AXIS_X + normalAxis)) | 0x808080u;
            vec_t centreClip;
            centreClip.TransformPoint(centre, viewProjection);
            record.depth = centreClip.z / centreClip.w;
        }
    }
    std::sort(faces, faces + faceCount,
              [](const CubeFace& l, const CubeFace& r) { return l.depth > r.depth; });
    for (int i = 0; i < faceCount; ++i)
        sink->AddConvexPolyFilled(faces[i].points, 4, faces[i].color);
}

} // namespace ImGuizmo

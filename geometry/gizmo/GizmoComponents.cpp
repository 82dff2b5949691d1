#include "geometry/gizmo/GizmoComponents.h"

#include "geometry/MathConstants.h"
#include "geometry/gizmo/GizmoVector.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace ImGuizmo {

namespace {

// Exactly 180 / pi in float: a coarser factor shows a half turn as
// -179.99998 instead of +-180.
constexpr float kRadiansToDegrees = Math::kDegPerRadF;
constexpr float kDegreesToRadians = Math::kRadPerDegF;
// A scale this small would make the matrix singular; it is raised to a
// thousandth so the object can still be picked and scaled back.
constexpr float kScaleFloor = 0.001f;

const vec_t kUnitDirections[3] = {
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};

} // namespace

void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation,
                                 float* scale)
{
    matrix_t m;
    std::memcpy(m.m16, matrix, sizeof(m.m16));
    for (int i = 0; i < 3; ++i)
        scale[i] = m.row[i].Length();
    m.OrthoNormalize();
    rotation[0] = kRadiansToDegrees * std::atan2(m.m[1][2], m.m[2][2]);
    rotation[1] = kRadiansToDegrees *
                  std::atan2(-m.m[0][2], std::sqrt(m.m[1][2] * m.m[1][2] + m.m[2][2] * m.m[2][2]));
    rotation[2] = kRadiansToDegrees * std::atan2(m.m[0][1], m.m[0][0]);
    for (int i = 0; i < 3; ++i)
        translation[i] = m.position()[i];
}

void RecomposeMatrixFromComponents(const float* translation, const float* rotation,
                                   const float* scale, float* matrix)
{
    matrix_t rotations[3];
    for (int i = 0; i < 3; ++i)
        rotations[i].RotationAxis(kUnitDirections[i], rotation[i] * kDegreesToRadians);
    matrix_t m = rotations[0] * rotations[1] * rotations[2];
    for (int i = 0; i < 3; ++i) {
        const float s = std::fabs(scale[i]) < FLT_EPSILON ? kScaleFloor : scale[i];
        m.row[i] *= s;
    }
    m.position() = makeVect(translation[0], translation[1], translation[2], 1.0f);
    std::memcpy(matrix, m.m16, sizeof(m.m16));
}

} // namespace ImGuizmo

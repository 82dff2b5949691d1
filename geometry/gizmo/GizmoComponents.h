#pragma once
// The system's conversion between a 4x4 float matrix (column-major, as
// OpenGL reads it) and translation, rotation in degrees (applied X, then Y,
// then Z) and scale. No pointer may be null.

namespace ImGuizmo {

// Translation from elements 12 to 14, scale from the axis lengths and the
// angles from the normalised axes; shear is dropped. A zero axis gives
// scale 0 and finite angles.
void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation,
                                 float* scale);

// Scales, rotates about X, Y, Z and translates. A scale whose magnitude is
// below FLT_EPSILON becomes 0.001 so the matrix stays invertible.
void RecomposeMatrixFromComponents(const float* translation, const float* rotation,
                                   const float* scale, float* matrix);

} // namespace ImGuizmo

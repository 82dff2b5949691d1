#pragma once
// Typed manipulations: the values the user enters in the move, rotate and
// scale dialogs, applied the way a drag would apply them. Each computes the
// frame context as Manipulate does, writes the new matrix and, when
// `deltaMatrix` is given, the change (identity first). They draw nothing
// and leave no drag running, whatever the mouse button does meanwhile.

#include "geometry/gizmo/GizmoTypes.h"

namespace ImGuizmo {

// Moves by (x, y, z) world units along the world axes, in any mode and for
// any operation. Returns true.
bool ManualMove(float x, float y, float z, const float* view, const float* projection,
                OPERATION operation, MODE mode, float* matrix, float* deltaMatrix);

// Turns by `angle` radians about X for ROTATE_X, Y for ROTATE_Y and Z for
// any other operation: about the matrix's own axis in LOCAL, about the
// world axis through its position in WORLD. Returns whether the angle is
// not 0.
bool ManualRotate(float angle, const float* view, const float* projection, OPERATION operation,
                  MODE mode, float* matrix, float* deltaMatrix);

// Multiplies the axes by max(1 + x, 0.001) and likewise y, z; the
// position stays.
void ManualScale(float x, float y, float z, const float* view, const float* projection,
                 OPERATION operation, MODE mode, float* matrix, float* deltaMatrix);

// By the operation's first group of bits: a rotation by `a` (WORLD), a
// scale by (a, b, c) or a move by (a, b, c) along the world axes; nothing
// otherwise. Returns false.
bool ManualChange(const float* view, const float* projection, OPERATION operation, float* matrix,
                  float* deltaMatrix, float a, float b, float c);

} // namespace ImGuizmo

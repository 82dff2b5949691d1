#pragma once
// A ground grid and shaded unit cubes drawn over the scene, clipped to the
// view.

namespace ImGuizmo {

// Lines at every unit from -halfSize to halfSize on the model's XZ plane;
// the centre lines darkest and thickest, every tenth line lighter.
void DrawGrid(const float* view, const float* projection, const float* matrix, float halfSize);
// One unit cube per matrix (16 floats each), far faces first.
void DrawCubes(const float* view, const float* projection, const float* matrices, int count);

} // namespace ImGuizmo

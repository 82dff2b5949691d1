#pragma once
// The view-orientation cube: its 27 boxes (faces, edges, corners) turn the
// camera towards them when clicked; a press and drag orbits the camera
// about its target.

#include "geometry/gizmo/GizmoDrawSink.h"
#include "geometry/gizmo/GizmoTypes.h"

namespace ImGuizmo {

// Draws the cube into the rectangle `position` to `position + size` over
// `background` and edits `view` (16 floats): a click animates it over 40
// frames towards the clicked box, a drag orbits it around the point
// `length` in front of the camera.
void ViewManipulate(float* view, float length, ScreenPoint position, ScreenPoint size,
                    PackedColor background);
// The same after computing the frame context of a gizmo's matrix.
void ViewManipulate(float* view, const float* projection, OPERATION operation, MODE mode,
                    float* matrix, float length, ScreenPoint position, ScreenPoint size,
                    PackedColor background);

} // namespace ImGuizmo

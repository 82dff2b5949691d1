#pragma once
// The look of the gizmo handles: line sizes in pixels and the colour of
// each handle kind. Colours are packed at drawing time, so a change shows
// in the next frame.

#include "geometry/gizmo/GizmoVector.h"

namespace ImGuizmo {

enum COLOR : int {
    COLOR_AXIS_X,
    COLOR_AXIS_Y,
    COLOR_AXIS_Z,
    COLOR_PLANE_X,
    COLOR_PLANE_Y,
    COLOR_PLANE_Z,
    COLOR_SELECTION,
    COLOR_INACTIVE,
    COLOR_TRANSLATION_LINE,
    COLOR_SCALE_LINE,
    COLOR_ROTATION_BORDER,
    COLOR_ROTATION_FILL,
    COLOR_HATCH,
    COLOR_TEXT,
    COLOR_TEXT_SHADOW,
    COLOR_COUNT
};
using StyleColor = COLOR;

struct Style
{
    Style();

    float MoveLineThickness;
    float MoveArrowSize;
    float RotationLineThickness;
    float RotationOuterLineThickness;
    float ScaleLineThickness;
    float ScaleCircleSize;
    float HatchLineThickness;
    float CenterCircleSize;
    // RGBA, each 0 to 1, indexed by COLOR.
    vec_t Colors[COLOR_COUNT];
};

} // namespace ImGuizmo

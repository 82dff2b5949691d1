/*
 * Sets the default line sizes and colours of the gizmo.
 */
#include "geometry/gizmo/GizmoStyle.h"

namespace ImGuizmo {

// The colours are matched to COLOR by position alone, so a new enumerator needs its value at the
// same place here. One missing at the end would become zero, which is fully transparent. The plane
// colours repeat the axis colours with alpha 0.38 instead of 1.
Style::Style()
    : MoveLineThickness(3.0f), MoveArrowSize(6.0f), RotationLineThickness(2.0f),
      RotationOuterLineThickness(3.0f), ScaleLineThickness(3.0f), ScaleCircleSize(6.0f),
      HatchLineThickness(6.0f),
      CenterCircleSize(6.0f), Colors{{0.666f, 0.0f, 0.0f, 1.0f},       {0.0f, 0.666f, 0.0f, 1.0f},
                                     {0.0f, 0.0f, 0.666f, 1.0f},       {0.666f, 0.0f, 0.0f, 0.38f},
                                     {0.0f, 0.666f, 0.0f, 0.38f},      {0.0f, 0.0f, 0.666f, 0.38f},
                                     {1.0f, 0.5f, 0.062f, 0.541f},     {0.6f, 0.6f, 0.6f, 0.6f},
                                     {0.666f, 0.666f, 0.666f, 0.666f}, {0.25f, 0.25f, 0.25f, 1.0f},
                                     {1.0f, 0.5f, 0.062f, 1.0f},       {1.0f, 0.5f, 0.062f, 0.5f},
                                     {0.0f, 0.0f, 0.0f, 0.5f},         {1.0f, 1.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, 0.0f, 1.0f}}
{
}

} // namespace ImGuizmo

/*
 * Turns float colours into packed ones, reading the context's style afresh on each call.
 */
#include "geometry/gizmo/GizmoColors.h"

#include "geometry/gizmo/GizmoContext.h"

#include <algorithm>

namespace ImGuizmo {

namespace {

PackedColor channel(float value, int shift)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    // Adding 0.5 before truncation rounds: 0.5 becomes 127.5 + 0.5 = 128, or 0x80.
    return static_cast<PackedColor>(static_cast<int>(clamped * 255.0f + 0.5f)) << shift;
}

} // namespace

PackedColor PackColor(const vec_t& rgba)
{
    return channel(rgba.x, 0) | channel(rgba.y, 8) | channel(rgba.z, 16) | channel(rgba.w, 24);
}

PackedColor StyleColorPacked(COLOR slot)
{
    return PackColor(Context().Style.Colors[slot]);
}

} // namespace ImGuizmo

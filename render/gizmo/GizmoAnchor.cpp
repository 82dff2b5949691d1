/*
 * Splits an anchor number into a level (centre, top or bottom face) and a corner within it, then
 * starts from the box centre and replaces just the coordinates that the two parts call for.
 */
#include "render/gizmo/GizmoAnchor.h"

namespace Gizmo {

bool anchorPointOnBox(const glm::AABB& box, AnchorMode mode, bool backSide, glm::vec3& point)
{
    if (mode < 0 || mode > 14)
        return false;
    const glm::vec3 c = box.getCenter();
    // Mode 8 gives level 1 and corner 3: right x, maximum y, top z.
    const int level = mode / 5;
    const int corner = mode % 5;
    // Seen from the back, left and right and top and bottom swap.
    const float left = backSide ? box.max.x : box.min.x;
    const float right = backSide ? box.min.x : box.max.x;
    const float top = backSide ? box.min.z : box.max.z;
    const float bottom = backSide ? box.max.z : box.min.z;
    point = c;
    if (corner == 1 || corner == 2)
        point.x = left;
    else if (corner == 3 || corner == 4)
        point.x = right;
    if (corner == 1 || corner == 3)
        point.y = box.max.y;
    else if (corner == 2 || corner == 4)
        point.y = box.min.y;
    if (level == 1)
        point.z = top;
    else if (level == 2)
        point.z = bottom;
    return true;
}

} // namespace Gizmo

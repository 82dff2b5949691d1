#pragma once
// The fixed 2D frame of a slice normal in which every per-layer polygon
// operation of the four-axis pipeline runs, and the per-layer contour map both
// later stages pass between their steps.

#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace FourAxisContours {

// Layer index (ascending) to its contours; a closed contour repeats its
// first point at the end. The contour planners take and return this type.
using LayerContours = LayerContourMap;

// (u, v, d) is right-handed: counter-clockwise in (u, v) is counter-clockwise
// seen from the tip of d. A point p has layer coordinates (p·u, p·v) and
// height p·d.
struct LayerFrame
{
    glm::vec3 u{1.0f, 0.0f, 0.0f};
    glm::vec3 v{0.0f, 1.0f, 0.0f};
    glm::vec3 d{0.0f, 0.0f, 1.0f};
};

// A zero normal gives d = (0, 1, 0); the auxiliary axis is +z unless d is
// nearly along it, then +y.
LayerFrame MakeLayerFrame(const glm::vec3& sliceNormal);

inline glm::vec2 ToLayerPlane(const LayerFrame& frame, const glm::vec3& p)
{
    return {p.x * frame.u.x + p.y * frame.u.y + p.z * frame.u.z,
            p.x * frame.v.x + p.y * frame.v.y + p.z * frame.v.z};
}

} // namespace FourAxisContours

#pragma once
// One short piece of a planning slice's contour, on the part surface, with
// what the per-layer work later learns about it.

#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <glm/vec3.hpp>

#include <vector>

namespace CoarsePath4d {

struct AtomicSegment
{
    glm::vec3 Start{0.0f};
    glm::vec3 End{0.0f};
    glm::vec3 BoundsMin{0.0f}; // component-wise min of Start and End
    glm::vec3 BoundsMax{0.0f};
    // The surface point the piece stands for: its midpoint unless offset.
    glm::vec3 SurfacePoint{0.0f};
    // The finishing tool's centre for the piece; zero for unoffset slices.
    glm::vec3 CentrePoint{0.0f};
    // Unit vector from SurfacePoint to CentrePoint; zero for unoffset slices.
    glm::vec3 Normal{0.0f};
    std::vector<FourAxisContours::DirectionArc> ReachIntervals;
    bool Used = false;
};

} // namespace CoarsePath4d

namespace Path4d {
using CoarsePath4d::AtomicSegment;
} // namespace Path4d

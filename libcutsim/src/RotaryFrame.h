#pragma once
// Rotations of program points by the rotary axes (angles in degrees): A
// turns about X, B about Y, C about Z, right-handed.
#include "cutsim/Pi.h"

#include <glm/vec3.hpp>

#include <cmath>

namespace cutsim {

// About X by minus A, then about Y by B, then about Z by C.
inline glm::vec3 rotateByAxes(const glm::vec3& p, float a, float b, float c)
{
    const double ra = degreesToRadians(a), rb = degreesToRadians(b), rc = degreesToRadians(c);
    const double x = p.x, y = p.y, z = p.z;
    const double y1 = y * std::cos(ra) + z * std::sin(ra);
    const double z1 = z * std::cos(ra) - y * std::sin(ra);
    const double x2 = x * std::cos(rb) + z1 * std::sin(rb);
    const double z2 = z1 * std::cos(rb) - x * std::sin(rb);
    const double x3 = x2 * std::cos(rc) - y1 * std::sin(rc);
    const double y3 = x2 * std::sin(rc) + y1 * std::cos(rc);
    return {static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(z2)};
}

// About X by plus A: undoes the A part of rotateByAxes.
inline glm::vec3 unrotateA(const glm::vec3& p, float a)
{
    const double ra = degreesToRadians(a);
    const double y = p.y, z = p.z;
    return {p.x, static_cast<float>(y * std::cos(ra) - z * std::sin(ra)),
            static_cast<float>(y * std::sin(ra) + z * std::cos(ra))};
}

} // namespace cutsim

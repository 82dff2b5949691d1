/*
 * Computes a cross and a ring as separate point pairs, all scaled by the radius given at
 * construction.
 */
#include "scene/DrillGeometry.h"

#include "geometry/MathConstants.h"
#include "scene/LineListArrays.h"

#include <cmath>

DrillGeometry::DrillGeometry(float newRadius) : radius(newRadius)
{
    const float r = radius;
    std::vector<glm::vec3> v = {{-r, -r, 0.0f}, {r, r, 0.0f}, {r, -r, 0.0f}, {-r, r, 0.0f}};
    auto ringPoint = [r](int k) {
        // Dividing by 19 makes k = 19 a full turn, so the last chord ends on the first point up to
        // rounding.
        const float fraction = static_cast<float>(k) / 19.0f;
        const float angle = static_cast<float>(fraction * Math::kTwoPi);
        return glm::vec3(r * std::cos(angle), r * std::sin(angle), 0.0f);
    };
    // Neighbouring chords repeat their common point, giving 38 ring vertices after the cross's 4.
    for (int k = 0; k < 19; ++k) {
        v.push_back(ringPoint(k));
        v.push_back(ringPoint(k + 1));
    }
    LineListArrays::fill(*this, v, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.5f, 0.5f));
    generate(true, false);
}

Geometry* DrillGeometry::clone() const
{
    auto* copy = new DrillGeometry(*this);
    copy->generate(true, true);
    return copy;
}

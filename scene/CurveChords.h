#pragma once
// The chord rules the closed curves (circle, ellipse) share.

#include "geometry/MathConstants.h"
#include "render/core/Geometry.h"
#include "scene/LineListArrays.h"
#include "scene/OutlineValues.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace CurveChords {

// Chords for a closed curve of length `length`: one per 0.005, 12 to 65536;
// 0 when the length is not positive and finite.
inline int countFor(double length)
{
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    const double n = std::ceil(length / 0.005);
    if (n > OutlineValues::kMaxChords)
        return OutlineValues::kMaxChords;
    return n < 12.0 ? 12 : static_cast<int>(n);
}

// Builds the n chords of a closed curve (`valid` tells whether its values
// are usable), `pointAt(theta)` giving a point; the last chord ends exactly
// on the first point. Returns the chord count used. Invalid input leaves the
// positions empty and raises std::out_of_range.
template <typename PointAt> int build(Geometry& geometry, bool valid, int n, PointAt pointAt)
{
    geometry.drawMode = Geometry::kLines;
    if (!valid || n < 1) {
        geometry.position.data.clear();
        throw std::out_of_range(
            "curve outline: the radius must be positive and every value finite");
    }
    if (n > OutlineValues::kMaxChords)
        n = OutlineValues::kMaxChords;
    if (n < 13)
        n = 12;
    const float step = static_cast<float>(Math::kTwoPi / n);
    std::vector<glm::vec3> v;
    v.reserve(2 * static_cast<std::size_t>(n));
    for (int w = 0; w < n; ++w) {
        v.push_back(pointAt(static_cast<float>(w) * step));
        v.push_back(pointAt(w + 1 == n ? 0.0f : static_cast<float>(w + 1) * step));
    }
    LineListArrays::fill(geometry, v, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f, 1.0f));
    geometry.generate(true, false);
    return n;
}

} // namespace CurveChords

#pragma once
// Checks shared by the outline geometries, whose sizes often come from
// imported drawings: values must be finite and chord counts stay bounded.

#include "geometry/MathConstants.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace OutlineValues {

// The most chords one curve (a circle, an arc, a rounded corner) gets.
constexpr int kMaxChords = 65536;

// Raises std::out_of_range when any value is NaN or infinite.
inline void requireFinite(std::initializer_list<float> values, const char* what)
{
    for (float v : values)
        if (!std::isfinite(v))
            throw std::out_of_range(std::string(what) + ": a coordinate or size is not finite");
}

// Chords of a rounded corner of radius r: one per 0.005 of the quarter
// circle, rounded half up and truncated toward zero, at most kMaxChords
// (negative for radii below about -0.0036, at least -kMaxChords).
inline int cornerChords(float r)
{
    const float perimeter = Math::kTwoPiTo6PlacesF * r;
    const float quarterish = perimeter / 0.005f + 0.5f;
    const double count = static_cast<double>(quarterish) * 0.25;
    if (count > kMaxChords)
        return kMaxChords;
    if (count < -kMaxChords)
        return -kMaxChords;
    return static_cast<int>(count);
}

} // namespace OutlineValues

/*
 * Turns a circular arc into separate chords for line drawing. Setting an arc checks the inputs,
 * stores them, derives the chord count and only then builds the vertices, so a throw after the
 * first check leaves the new centre, height and radius stored without a matching arc.
 */
#include "scene/ArcGeometry.h"

#include "scene/LineListArrays.h"
#include "scene/OutlineValues.h"

#include <cmath>
#include <stdexcept>

ArcGeometry::ArcGeometry()
{
    drawMode = kLines;
}

void ArcGeometry::set(const glm::vec2& newCenter, float newRadius, float startAngle, float endAngle,
                      float newZ)
{
    OutlineValues::requireFinite({newCenter.x, newCenter.y, newRadius, startAngle, endAngle, newZ},
                                 "ArcGeometry");
    center = newCenter;
    z = newZ;
    radius = newRadius;

    const float sweep = endAngle - startAngle;
    // One chord per 0.005 of arc length, rounded half up, in single precision.
    const float count = sweep * radius / 0.005f + 0.5f;
    // An overflowing sweep times a zero radius gives NaN, which would slip past both limits below
    // into an undefined cast.
    if (std::isnan(count))
        throw std::out_of_range("ArcGeometry: the arc length is not finite");
    const float limit = static_cast<float>(OutlineValues::kMaxChords);
    // Clamped while still a float, since casting a value beyond the int range is undefined. Radius
    // 1 and sweep 1 give 200.5, cut to 200 chords.
    const int n = count >= limit    ? OutlineValues::kMaxChords
                  : count <= -limit ? -OutlineValues::kMaxChords
                                    : static_cast<int>(count);
    segments = n;
    if (n < 0)
        throw std::length_error("ArcGeometry: the end angle lies before the start angle");
    if (n == 0) {
        position.data.clear();
        throw std::out_of_range("ArcGeometry: the arc is shorter than one chord");
    }

    const float step = sweep / static_cast<float>(n);
    // An infinite sweep can come through the clamp as the largest count; it is caught here.
    if (!std::isfinite(step))
        throw std::out_of_range("ArcGeometry: the sweep is not finite");
    auto pointAt = [this](float theta) {
        return glm::vec3(center.x + radius * std::cos(theta), center.y + radius * std::sin(theta),
                         z);
    };
    std::vector<glm::vec3> v;
    v.reserve(2 * static_cast<std::size_t>(n));
    // Neighbouring chords repeat their shared point, so n chords give 2n vertices. Angles come
    // from k, not a running sum, so rounding does not build up.
    for (int k = 0; k < n; ++k) {
        v.push_back(pointAt(startAngle + static_cast<float>(k) * step));
        v.push_back(pointAt(startAngle + static_cast<float>(k + 1) * step));
    }
    LineListArrays::fill(*this, v, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f, 1.0f));
    generate(false, false);
}

Geometry* ArcGeometry::clone() const
{
    auto* copy = new ArcGeometry(*this);
    copy->generate(true, true);
    return copy;
}

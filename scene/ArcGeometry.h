#pragma once
// A circular arc in a plane parallel to XY, as a line list of chords about
// 0.005 long (at most 65536), counter-clockwise from the start angle.

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>

class ArcGeometry : public Geometry
{
public:
    // Drawn as lines, 12 segments, no vertices until `set`.
    ArcGeometry();
    Geometry* clone() const override;
    const char* className() const override { return "ArcGeometry"; }

    // Builds the chords from `startAngle` to `endAngle` (radians). Raises
    // std::out_of_range for a value that is not finite (nothing changed) or
    // for an arc shorter than 0.0025 (positions emptied), and
    // std::length_error for an end angle below the start angle or a negative
    // radius (arrays untouched). Angles are not wrapped.
    void set(const glm::vec2& center, float radius, float startAngle, float endAngle, float z);

    glm::vec2 center{0.0f};
    float z = 0.0f;
    float radius = 0.0f;
    // Carried along by copies; nothing sets or reads them.
    float spareA = 0.0f;
    float spareB = 0.0f;
    int segments = 12;

private:
    ArcGeometry(const ArcGeometry& other) = default;
};

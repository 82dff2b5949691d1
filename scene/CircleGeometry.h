#pragma once
// A full circle in a plane parallel to XY, as a line list of chords about
// 0.005 long (12 to 65536 chords), counter-clockwise from the point on +X.

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>

class CircleGeometry : public Geometry
{
public:
    // Drawn as lines, 32 segments, no vertices until `setPos`.
    CircleGeometry();
    Geometry* clone() const override;
    const char* className() const override { return "CircleGeometry"; }

    // Stores the shape and builds it with one chord per 0.005 of its
    // circumference. Invalid values (a radius of 0 or below, anything not
    // finite) empty the positions, set `segments` to 0 and raise
    // std::out_of_range.
    void setPos(glm::vec2 center, float radius, float z);
    // The same with n chords, clamped as updateSegments does: for a reader
    // whose curves follow a chord error rather than a chord length.
    void setPos(glm::vec2 center, float radius, float z, int chords);
    // Rebuilds with n chords, clamped to 12..65536; invalid values as above.
    void updateSegments(int n);

    glm::vec2 center{0.0f};
    float z = 0.0f;
    float radius = 0.0f;
    int segments = 32;

private:
    CircleGeometry(const CircleGeometry& other) = default;
};

#pragma once
// The 2D polygon in which contours travel between the toolpath stages.

#include "geometry/Aabb.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace glm {

struct polygon
{
    std::vector<dvec2> points;
    std::vector<uint8_t> flags; // one per point, all zero after construction
    AABB bounds;                // of the points at single precision, z = 0
    bool closed = false;        // first and last point within 1e-4 of each other

    polygon() = default;
    // Points whose x and y are both NaN are dropped.
    explicit polygon(const std::vector<dvec2>& input);
    // The same, taking over the input's memory.
    explicit polygon(std::vector<dvec2>&& input);

    // Appends (x, y) as a continuing point (flag 0) and extends the bounds;
    // the closed flag is left as it is.
    void addPoint(double x, double y);

private:
    // The flags and bounds of the points, and whether the input's first
    // and last point close it.
    void finish(const dvec2& inputFront, const dvec2& inputBack, bool inputEmpty);
};

} // namespace glm

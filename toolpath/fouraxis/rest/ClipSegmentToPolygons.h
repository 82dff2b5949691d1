#pragma once
// The pieces of a straight move whose plan projection lies inside a set of
// closed polygons (even-odd over all of them; a piece whose middle lies on
// an edge, within 0.001 mm, belongs to that edge's polygon). Move
// parameters are in float, as the rest intersections store them.

#include "geometry/clipper2/Clipper2Core.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Path4d {

struct ClippedPiece
{
    glm::vec3 Start{0.0f};
    glm::vec3 End{0.0f};
    float StartParameter = 0.0f; // 0 at the move's first point, 1 at its second
    float EndParameter = 0.0f;
    std::int32_t PolygonIndex = 0;
};

// In ascending parameter order; crossings within 1e-6 of either end of the
// move split nothing.
std::vector<ClippedPiece> ClipSegmentToPolygons(const glm::vec3& a, const glm::vec3& b,
                                                const Clipper2Lib::PathsD& polygons);

} // namespace Path4d

#pragma once
// Closed 2D shapes filled into flat regions: the shapes are united with the
// even-odd rule, each outer ring with its holes is triangulated, and every
// region is coloured by how many of the shapes cover it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class Mesh;

namespace OffsetEngine {

// One outer ring (counter-clockwise) with its holes (clockwise).
struct RegionRings
{
    std::vector<glm::dvec2> outer;
    std::vector<std::vector<glm::dvec2>> holes;
};

// The regions of the even-odd union of the shapes (x and y of each point;
// shapes of fewer than three points are ignored), depth first in the
// union's tree order, islands in holes as regions of their own. `precision`
// is the union's number of decimal places; a value the Clipper layer does
// not take raises its error.
std::vector<RegionRings> unitedRegions(const std::vector<std::vector<glm::vec3>>& shapes,
                                       int precision);

// Triangles of a region through the GLU tessellator: indices into the
// outer ring's points followed by each hole's. Points the tessellator adds
// where rings touch are appended to `points`. Empty when the region cannot
// be triangulated.
std::vector<uint32_t> triangulateRegion(const RegionRings& region, std::vector<glm::dvec2>& points);

// The group "filled_region" (kind 256) with one translucent child per
// region: orange (role 2) where the number of shapes covering the region's
// test point, modulo `parityModulus`, is 1, pale blue (role 1) elsewhere.
// Throws std::invalid_argument for a parityModulus below 1. The caller owns
// the group.
Mesh* buildFilledRegions(const std::vector<std::vector<glm::vec3>>& shapes, int precision,
                         int parityModulus);

} // namespace OffsetEngine

#pragma once
// The ball cutter's tip height over a point found against the triangles
// themselves. The footprint query asks the surface only under its cells'
// centres, none nearer the ball's rim than half a cell: where the ball's
// nearly upright side meets a steep wall between those rays (or beyond
// the last ring) the answer stands short by the wall's slope times the
// gap, 0.28 mm on a 1:8 slope for a 3.175 mm ball. The ball's contact
// with a triangle's face, edge or corner is solved exactly instead.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <vector>

namespace BVHImp {
class BVH;
}

namespace fbvh {

// The lowest height of the centre of a ball of `radius` on the vertical
// axis through `axis` that keeps the ball out of every triangle of the
// tree; minus infinity where no triangle comes within the radius.
double ballCentreHeight(const BVHImp::BVH& tree, const glm::dvec2& axis, double radius);

// ballCentreHeight over the first `count` points; the answers of the last
// few asks are kept with the tree's hashes, the radius and the points, and
// given again only for the same, bit for bit. forgetBallCentres forgets
// them.
std::vector<double> ballCentreHeights(const BVHImp::BVH& tree, const std::vector<glm::vec3>& points,
                                      std::size_t count, double radius);
void forgetBallCentres();

// Raises each height to the tip height of the engine's ball footprint over
// its point (the footprint's radius and allowance against the second
// tree's triangles). Nothing changes for other cutters or without a tree.
void raiseToBallContact(const FBVH& e, const std::vector<glm::vec3>& points,
                        std::vector<float>& heights);

} // namespace fbvh

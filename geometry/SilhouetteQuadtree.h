#pragma once
// The quadtree that cuts the projected triangles of a silhouette into
// groups of at most 500, each small enough to union on its own.

#include <glm/vec2.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Utility::GeometryHelper {

struct ProjectedTriangle
{
    glm::dvec2 p0, p1, p2; // projected corners in the triangle's index order
    glm::dvec2 min, max;   // 2D box of the corners
};

struct QuadNode
{
    glm::dvec2 min, max;
    std::vector<int> triangles; // emptied once the node has children
    // Lower-left, lower-right, upper-left, upper-right; null when empty.
    std::array<std::unique_ptr<QuadNode>, 4> children;
};

ProjectedTriangle makeProjectedTriangle(const glm::dvec2& p0, const glm::dvec2& p1,
                                        const glm::dvec2& p2);

// Builds the tree over all triangles: a node splits while it is at depth 31
// or less, holds more than 500 triangles, is wider than 1e-9 both ways and
// its triangles' box centres do not all fall in one quadrant.
std::unique_ptr<QuadNode> buildQuadtree(const std::vector<ProjectedTriangle>& triangles);

// The leaves' triangle lists, depth first, children in quadrant order.
std::vector<std::vector<int>> quadtreeGroups(const QuadNode& root);

} // namespace Utility::GeometryHelper

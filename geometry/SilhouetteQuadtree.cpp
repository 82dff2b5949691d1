/*
 * Sorts projected triangles into groups by halving their common 2D box again and again in both
 * directions. buildQuadtree gives the root all indices and the union of the boxes, split hands
 * them down, and quadtreeGroups gathers the lists left in the leaves. Each index goes to exactly
 * one child, chosen by the centre of the triangle's box, so the groups share no triangle and lose
 * none, though a triangle may reach beyond its node. The indices refer to the vector given to
 * buildQuadtree and hold only while its order stays the same.
 */
#include "geometry/SilhouetteQuadtree.h"

#include <glm/common.hpp>

namespace Utility::GeometryHelper {

namespace {

// A node at depth 31 may still split, so the deepest leaves lie at depth 32.
constexpr int kMaxSplitDepth = 31;
constexpr size_t kMaxGroupSize = 500;
constexpr double kMinNodeSize = 1e-9;

void split(QuadNode& node, const std::vector<ProjectedTriangle>& triangles, int depth)
{
    const glm::dvec2 size = node.max - node.min;
    // The negated comparisons also stop on a NaN size, which a plain <= would let through.
    if (depth > kMaxSplitDepth || node.triangles.size() <= kMaxGroupSize ||
        !(size.x > kMinNodeSize) || !(size.y > kMinNodeSize))
        return;

    const glm::dvec2 mid = (node.min + node.max) * 0.5;
    std::array<std::vector<int>, 4> quadrants;
    for (int index : node.triangles) {
        const ProjectedTriangle& t = triangles[static_cast<size_t>(index)];
        const glm::dvec2 centre = (t.min + t.max) * 0.5;
        // A centre on a dividing line goes right or up.
        const int quadrant = (centre.y >= mid.y ? 2 : 0) + (centre.x >= mid.x ? 1 : 0);
        quadrants[static_cast<size_t>(quadrant)].push_back(index);
    }
    // Checked before a child is made, so the node stays a leaf with its list intact. 600 triangles
    // with one common centre would otherwise be passed down unchanged to the depth limit.
    for (const std::vector<int>& q : quadrants)
        if (q.size() == node.triangles.size())
            return; // every centre in one quadrant: splitting would not help

    for (size_t q = 0; q < 4; ++q) {
        if (quadrants[q].empty())
            continue;
        auto child = std::make_unique<QuadNode>();
        const bool right = (q & 1) != 0, upper = (q & 2) != 0;
        child->min = {right ? mid.x : node.min.x, upper ? mid.y : node.min.y};
        child->max = {right ? node.max.x : mid.x, upper ? node.max.y : mid.y};
        child->triangles = std::move(quadrants[q]);
        split(*child, triangles, depth + 1);
        node.children[q] = std::move(child);
    }
    // Cleared after the loop because the test above compares against this list; from here on the
    // indices live in the leaves alone.
    node.triangles.clear();
    node.triangles.shrink_to_fit();
}

void collectLeaves(const QuadNode& node, std::vector<std::vector<int>>& groups)
{
    bool leaf = true;
    for (const auto& child : node.children) {
        if (child) {
            leaf = false;
            collectLeaves(*child, groups);
        }
    }
    // A tree built from no triangles is a lone root, which yields one empty group rather than no
    // group.
    if (leaf)
        groups.push_back(node.triangles);
}

} // namespace

ProjectedTriangle makeProjectedTriangle(const glm::dvec2& p0, const glm::dvec2& p1,
                                        const glm::dvec2& p2)
{
    return {p0, p1, p2, glm::min(p0, glm::min(p1, p2)), glm::max(p0, glm::max(p1, p2))};
}

std::unique_ptr<QuadNode> buildQuadtree(const std::vector<ProjectedTriangle>& triangles)
{
    auto root = std::make_unique<QuadNode>();
    if (triangles.empty())
        return root;
    root->min = triangles.front().min;
    root->max = triangles.front().max;
    root->triangles.reserve(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        root->min = glm::min(root->min, triangles[i].min);
        root->max = glm::max(root->max, triangles[i].max);
        root->triangles.push_back(static_cast<int>(i));
    }
    split(*root, triangles, 0);
    return root;
}

std::vector<std::vector<int>> quadtreeGroups(const QuadNode& root)
{
    std::vector<std::vector<int>> groups;
    collectLeaves(root, groups);
    return groups;
}

} // namespace Utility::GeometryHelper

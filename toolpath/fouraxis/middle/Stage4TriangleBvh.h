#pragma once
// The stage-4 collision checks' own triangle hierarchy, used for every tool
// but the flat end of the normal profile: median splits on the widest box
// axis down to leaves of at most 8 triangles. Read only once built, so many
// threads query it at once.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/middle/Stage4TriangleDistance.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Path4d {

struct Stage4BvhTriangle
{
    Stage4Triangle corners;
    glm::dvec3 boxMin{0.0};
    glm::dvec3 boxMax{0.0};
};

struct Stage4BvhNode
{
    glm::dvec3 boxMin{0.0};
    glm::dvec3 boxMax{0.0};
    int left = -1; // both -1 in a leaf
    int right = -1;
    std::size_t first = 0; // range of the triangle list
    std::size_t end = 0;
};

class Stage4TriangleBvh
{
public:
    Stage4TriangleBvh() = default;
    explicit Stage4TriangleBvh(const std::vector<ToolCollision::MeshSlicerTriangle>& input);

    bool empty() const { return root < 0; }

    // Whether a triangle comes closer than sqrt(radiusSquared) to the quad
    // (corners in order; split along the diagonal 0-2). axis is the tool
    // direction and across its perpendicular in the xy plane, both unit:
    // the nodes outside the quad's slabs along them are skipped.
    bool QuadHits(const std::array<glm::dvec3, 4>& quad, const glm::dvec3& axis,
                  const glm::dvec3& across, double radius, double radiusSquared) const;
    // Whether a triangle comes closer than sqrt(radiusSquared) to segment p-q.
    bool SegmentHits(const glm::dvec3& p, const glm::dvec3& q, double radius,
                     double radiusSquared) const;

    std::vector<Stage4BvhTriangle> triangles; // reordered by the build
    std::vector<Stage4BvhNode> nodes;
    int root = -1;
};

} // namespace Path4d

#pragma once
// The stage-4 region builder's working records: its segments, the passes
// they form (with the segment hierarchy the pass proximity query searches)
// and the polygon groups of passes. They live for one call of the builder.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Path4d {

struct RegionSegment
{
    std::int32_t SliceLayer = 0;
    std::int32_t PolygonId = 0;
    std::int32_t OffsetLevel = 0;
    std::uint64_t SourceSegment = 0;
    glm::dvec3 Start{0.0};
    glm::dvec3 End{0.0};
    glm::dvec3 Direction{1.0, 0.0, 0.0}; // unit
};

struct PassBvhNode
{
    glm::dvec3 BoundsMin{0.0};
    glm::dvec3 BoundsMax{0.0};
    std::uint64_t First = 0; // range of SegmentOrder
    std::uint64_t End = 0;
    std::int32_t Left = -1; // both -1 in a leaf
    std::int32_t Right = -1;
};

struct RegionPass
{
    std::int32_t PassId = 0;
    std::int32_t SpatialRegionId = -1;
    std::int32_t ExitBranchId = -1;
    std::int32_t MachiningRegionId = -1;
    std::int32_t SliceLayer = 0;
    std::int32_t PolygonId = 0;
    std::int32_t OffsetLevel = 0;
    double Length = 0.0;
    glm::dvec3 Direction{1.0, 0.0, 0.0};
    glm::dvec3 BoundsMin{0.0};
    glm::dvec3 BoundsMax{0.0};
    std::vector<RegionSegment> Segments; // in cutting order
    // The segment hierarchy, for passes of 9 or more segments only.
    std::vector<std::uint64_t> SegmentOrder;
    std::vector<PassBvhNode> Nodes; // node 0 the root, in pre-order
};

} // namespace Path4d

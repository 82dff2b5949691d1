#pragma once
// The stage-4 connector's working records: a pass of machining segments, the
// orientation plan of a region, and the region itself. They live for one
// call of the connector.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Path4d {

struct Stage4PassSegment
{
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
    glm::dvec3 direction{1.0, 0.0, 0.0}; // unit, z 0
};

struct Stage4Pass
{
    // Taken from the pass's first segment.
    std::int32_t passId = 0;
    std::int32_t machiningRegionId = 0;
    std::int32_t sliceLayer = 0;
    std::int32_t polygonId = 0;
    std::int32_t offsetLevel = 0; // larger lies farther out
    glm::dvec3 meanDirection{1.0, 0.0, 0.0};
    double length = 0.0;
    std::vector<Stage4PassSegment> segments; // in machining order
};

struct Stage4PlanEntry
{
    std::size_t pass = 0; // index into the pass list
    bool reversed = false;
    bool directLink = false; // the link from the previous entry is a verified direct link
};

struct Stage4Region
{
    std::int32_t machiningRegionId = 0;
    std::int32_t directionGroupId = -1;
    double angle = 0.0; // [0, 2 pi)
    glm::dvec3 direction{1.0, 0.0, 0.0};
    std::vector<Stage4PlanEntry> plan;
};

} // namespace Path4d

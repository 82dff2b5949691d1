#pragma once
// The pieces of the middle tool's cutting moves that run through a slice's
// rest material, and the per-slice figures of their computation.

#include "geometry/clipper2/Clipper2Core.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Path4d {

// Rest polygons by slice number: closed, the last point joins the first.
using RestPolygonsByLayer = std::unordered_map<std::int32_t, Clipper2Lib::PathsD>;

struct MiddleIntersectionSegment
{
    std::int32_t SliceLayer = 0;
    std::int32_t PolygonId = 0;   // among the slice's kept polygons, from 0
    std::int32_t OffsetLevel = 0; // 0 the finishing path, 1 and more the offset loops
    std::uint64_t SegmentId = 0;  // running number within the slice
    // Every coordinate rounded to six decimals, so that the six-decimal text
    // of a file reads back as exactly these values.
    glm::dvec3 Start{0.0};
    glm::dvec3 End{0.0};
    glm::dvec3 StartDirection{0.0}; // unit tool direction at Start
    glm::dvec3 EndDirection{0.0};
};

struct ThreeSliceRestStatistics
{
    std::vector<std::int32_t> DexelZIndex;       // filled only by the contour file writer
    std::vector<std::uint64_t> RestPolygonCount; // per slice, before the area filter
    std::vector<std::uint64_t> KeptPolygonCount;
    std::vector<std::uint64_t> SegmentCount;
    std::uint64_t ExcludedPolygonCount = 0; // distinct (slice, polygon) pairs
    std::uint64_t ExcludedSegmentCount = 0;
    float MinimumPolygonArea = 0.0f; // mm^2
};

struct ThreeSliceRestIntersections : ThreeSliceRestStatistics
{
    std::vector<MiddleIntersectionSegment> Segments; // in emission order
};

} // namespace Path4d

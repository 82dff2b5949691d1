#pragma once
// The processor forms of the narrowest-gap search (see NarrowGapSearch.h
// for what is counted). Both give the same value on any input and any
// number of threads.

#include "recommend/detect/NarrowGapRecords.h"

#include "geometry/MedianBoxTree.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace detect {

// The terms of a segment that every probe's squared distance uses.
struct SegmentTerms
{
    float ax = 0.0f, ay = 0.0f, az = 0.0f;
    float abx = 0.0f, aby = 0.0f, abz = 0.0f;
    float length2 = 0.0f;
};

inline SegmentTerms segmentTerms(const LineData_CL& s)
{
    SegmentTerms t;
    t.ax = s.a.x, t.ay = s.a.y, t.az = s.a.z;
    t.abx = s.b.x - s.a.x, t.aby = s.b.y - s.a.y, t.abz = s.b.z - s.a.z;
    t.length2 = t.abx * t.abx + t.aby * t.aby + t.abz * t.abz;
    return t;
}

// True when the probe lies on the segment's own contour.
inline bool sameContour(const Point_LineIndex_CL& p, const LineData_CL& s)
{
    return p.line_index >= s.a.line_index && p.line_index <= s.b.line_index;
}

// The squared distance from a probe to a segment, written as the kernel
// writes it, product by product, so that every path rounds alike. With
// `facingOnly` a probe whose foot falls off the segment gives +inf: it
// meets the segment round a corner or an arc of their contour, not across
// a gap, and takes no part in its group's value.
inline float squaredDistance(const Point_LineIndex_CL& p, const SegmentTerms& s,
                             bool facingOnly = false)
{
    const float apx = p.x - s.ax, apy = p.y - s.ay, apz = p.z - s.az;
    float t = s.length2 > 0.0f ? (apx * s.abx + apy * s.aby + apz * s.abz) / s.length2 : 0.0f;
    if (facingOnly && (t < 0.0f || t > 1.0f))
        return std::numeric_limits<float>::infinity();
    t = std::min(std::max(t, 0.0f), 1.0f);
    const float dx = apx - t * s.abx, dy = apy - t * s.aby, dz = apz - t * s.abz;
    return dx * dx + dy * dy + dz * dz;
}

// A run of probes sharing a line index, with the box of its probes.
struct ProbeGroup
{
    size_t first = 0, last = 0; // half-open range of the probes
    int32_t index = 0;
    glm::vec3 min{0.0f}, max{0.0f};
};

std::vector<ProbeGroup> probeGroups(const std::vector<Point_LineIndex_CL>& probes);

// Whether the pruned forms take the input (see everyPairGapSearch), and
// the largest magnitude of its coordinates, which sizes the rounding
// margin of their bounds.
bool prunableGapInput(const std::vector<Point_LineIndex_CL>& probes,
                      const std::vector<LineData_CL>& segments, float extent, float threshold,
                      float& magnitude);

// Each segment's box, as the pruned forms' trees hold them.
std::vector<geometry::MedianBox> segmentBoxes(const std::vector<LineData_CL>& segments);

// Every probe group against every segment: the plain form, kept as the
// reference and for inputs the pruned form does not take (coordinates past
// 1e15 or not finite, a NaN extent, a threshold below -1 or NaN).
float everyPairGapSearch(const std::vector<Point_LineIndex_CL>& probes,
                         const std::vector<LineData_CL>& segments, float extent, float threshold);

// Each group visits a box tree of the segments nearest first and skips
// every node whose distance from the group's box cannot beat the smallest
// counted value found so far, by any thread; a large search spreads its
// groups over several cores.
// The result is the smallest of exact values, so it does not hang on the
// order the threads find them in.
float prunedGapSearch(const std::vector<Point_LineIndex_CL>& probes,
                      const std::vector<LineData_CL>& segments, float extent, float threshold);

} // namespace detect

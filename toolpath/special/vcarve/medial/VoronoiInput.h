#pragma once
// From contours to the integer segment sites of the Voronoi diagram.

#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

namespace segment_voronoi::detail {

// One contour edge in integer units (integral values held as doubles).
struct InputSegment
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int contour = -1;
    int arcId = -1;      // the edge's arc
    int startArcId = -1; // the arc of its start vertex
    int endArcId = -1;
};

// Throws std::invalid_argument with the first failing option check.
void checkOptions(const Options& options);

// The option copy in integer units.
Options scaledOptions(const Options& options);

// Every contour scaled and rounded half away from zero; all contours take
// part, degenerate ones too. Throws std::overflow_error for a coordinate
// that is not finite.
Clipper2Lib::PathsD integerContours(const Clipper2Lib::PathsD& contours, double scale);

// The segment sites of the contours, in contour and edge order.
std::vector<InputSegment> buildInputSegments(const Clipper2Lib::PathsD& contours,
                                             const Clipper2Lib::PathsD& integer,
                                             const Options& unscaled, const Options& scaled);

// Throws std::overflow_error unless every coordinate fits in 32 bits.
void checkSegmentRange(const std::vector<InputSegment>& segments);

// The Voronoi builder needs segments that meet at end points only: crossing
// and touching segments are split there, each piece keeping its source's
// contour and arc ids. Input without crossings comes back unchanged.
std::vector<InputSegment> splitCrossings(std::vector<InputSegment> segments);

extern const char* const kOverflowMessage;

} // namespace segment_voronoi::detail

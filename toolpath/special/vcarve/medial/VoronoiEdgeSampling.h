#pragma once
// Points along one finite Voronoi edge, in integer units.

#include <vector>

namespace segment_voronoi::detail {

struct SamplePoint
{
    double x = 0;
    double y = 0;
};

// A straight edge: n = max(1, ceil(length / step)) equal pieces.
std::vector<SamplePoint> sampleStraightEdge(SamplePoint v0, SamplePoint v1, double step);

// A parabolic edge between the point site `focus` and the segment site
// a-b: the chord from v0 to v1 is halved until no piece is longer than
// `step`, with at most 20 halvings along the whole edge.
std::vector<SamplePoint> sampleParabolicEdge(SamplePoint v0, SamplePoint v1, SamplePoint focus,
                                             SamplePoint a, SamplePoint b, double step);

} // namespace segment_voronoi::detail

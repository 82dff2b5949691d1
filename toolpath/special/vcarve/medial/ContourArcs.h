#pragma once
// Runs of contour edges that lie on one circle (tessellated arcs), shared by
// both medial-axis back ends.

#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

namespace segment_voronoi::detail {

// Marks the arcs of one contour in `ids` (one per edge, all reset to -1),
// numbering them from `counter`, which advances by one per arc. Options are
// read in drawing units; fit_arcs decides whether anything is marked.
void findArcRuns(const Clipper2Lib::PathD& points, const Options& options, std::vector<int>& ids,
                 int& counter);

} // namespace segment_voronoi::detail

#pragma once
// Relief scan lines: the sweep of ScanLines.h keeping, with every crossing,
// the outline edge it lies on, and the linking of such lines into zigzag
// chains whose connecting moves follow the outline itself, so the tool
// stays at the working height from one line to the next.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

namespace OffsetEngine {

using EdgeList = std::vector<int>;

// The crossings of the segment with the outline, sorted and thinned by
// sortAndThinTouches across the segment (a vertex passed through counts
// once, one only touched not at all, an edge along the segment keeps its
// ends), into `hits` (emptied first); their edge indices are appended to
// `edges`. True when any edge was hit, a touched vertex included.
bool segmentPolygonHitsWithEdges(const glm::polygon& polygon, const glm::dvec2& s0,
                                 const glm::dvec2& s1, std::vector<glm::dvec2>& hits,
                                 EdgeList& edges);

// The sweep of sweepParallelLines keeping every line with at least one
// crossing, thinned by sortAndThinTouches (a line along an edge keeps the
// edge's ends, a vertex only touched gives none); one edge list per line is appended to
// `lineEdges`. Throws std::invalid_argument as checkSweep does.
std::vector<ScanLine> sweepParallelLinesWithEdges(const glm::polygon& polygon,
                                                  std::vector<EdgeList>& lineEdges, double angle,
                                                  double spacing);

// Links the lines into chains along the outline `boundary` (the polygon
// the lines were swept over, with the same spacing). A chain ends where a
// line does not lie one spacing (+-0.01) from the last exit; each chain
// opens with a rapid start. A line with an odd number of crossings loses
// its last one, which has no partner; a line left without crossings is
// skipped.
std::vector<PathVertex> linkReliefLines(const std::vector<ScanLine>& lines,
                                        const std::vector<EdgeList>& edges,
                                        const glm::polygon& boundary, double spacing);

} // namespace OffsetEngine

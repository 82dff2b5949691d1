#pragma once
// Joining scan-line stretches into one toolpath and taking toolpaths apart
// again.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

namespace OffsetEngine {

// The link boundary of a pocket lies this much outside its sweep boundary,
// so links that run along the sweep boundary do not count as crossing it.
inline constexpr double kLinkMargin = 0.02;

// How a linking run treats lines that cannot give a whole stretch.
enum class ShortLines {
    // A line or leftover of one point is dropped: a line with an odd number
    // of crossings (one touching an outline vertex) leaves its last point
    // without a partner. An empty line is an error.
    DropSingle,
    // The newest member's rules: lines below two points are skipped (an
    // empty one only while the first vertex is still to come), and an even
    // line may be entered at its last point alone.
    Tolerant,
};

// Links the inside stretches of the lines into one zigzag: each sweep takes
// one stretch per line, entered at the end nearest the tool (even lines
// from even indices, odd lines from odd ones, the later index on ties),
// linked in the material when the straight move meets no edge of the
// region and with a rapid start otherwise; the rest of every line goes to
// the next sweep. Throws std::out_of_range for an empty line.
std::vector<PathVertex> linkScanLines(const std::vector<ScanLine>& lines,
                                      const std::vector<glm::polygon>& region, ShortLines rule);

// Appends the source's points to the polygon as a new run (flag 1 on its
// first point) or, when continuing, as part of the current one. The box
// and the closed flag stay as they are.
void appendPolyline(glm::polygon& polygon, const glm::polygon& source, bool continuing);

// The path cut before every rapid start into plain point lists.
std::vector<PointList> splitPathAtRapids(const std::vector<PathVertex>& path);

// The pass cut before every move that meets an edge of `linkBoundary`: the
// rings of one offset-pocket pass are joined by straight moves, and a join
// that crosses an island (or leaves a concave boundary) would cut through
// what the pocket keeps, so the next ring is entered afresh instead. An
// empty boundary keeps the pass whole.
std::vector<PointList> splitAtCrossingLinks(const PointList& pass,
                                            const std::vector<glm::polygon>& linkBoundary);

} // namespace OffsetEngine

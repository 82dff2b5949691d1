#pragma once
// Scan-line sweeps: a family of parallel segments 10000 long, swept across
// the square of half-width 5000 around the origin, keeps the crossings of
// each segment with a region outline. Edges run from each listed point to
// the next; a closed outline repeats its first point, and the jump from the
// end of one run to the start of the next is no edge.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

namespace OffsetEngine {

// Half-width of the swept square: regions must lie within it.
constexpr double kSweepLimit = 5000.0;
// A float near 4096..5000 moves only by steps above this value; a smaller
// spacing would never end the sweep.
constexpr double kSmallestSpacing = 0.000244140625;

// Whether `spacing` ends a sweep (finite and above kSmallestSpacing).
bool isSweepSpacingValid(double spacing);
// Throws std::invalid_argument for a spacing that never ends the sweep, and
// for a region that reaches beyond the swept square at this angle.
void checkSweep(const glm::polygon& region, double angle, double spacing);

// Whether edge i (from point i to point i + 1) is an edge of the outline:
// not when point i + 1 opens a new run and point i does not.
bool isOutlineEdge(const glm::polygon& polygon, size_t i);

// The crossings of the segment with the outline's edges, sorted by their
// distance from the segment start; a crossing within 1e-6 of the one before
// (or of the start) is dropped. True when any edge was hit, even if every
// crossing was dropped.
bool segmentPolygonHits(const glm::polygon& polygon, double x0, double y0, double x1, double y1,
                        std::vector<glm::dvec2>* hits);

// The inside stretches of a line from its sorted crossings, read in pairs:
// a stretch of no length goes, and stretches that meet become one.
ScanLine joinStretches(const ScanLine& crossings);

// Sweeps lines at `angle` degrees (direction (cos, -sin), sweep direction
// (sin, cos)) every `spacing`, the running position kept in single
// precision; keeps the lines with at least two crossings, in sweep order.
// Crossings follow the half-open rule of collectScanHits, so they pair up
// into the line's inside stretches even where the line meets a vertex; the
// stretches are joined by joinStretches. A line exactly along an edge keeps
// that edge only where the outline lies on its far side.
std::vector<ScanLine> sweepParallelLines(const glm::polygon& region, double angle, double spacing);

// One pass per stretch: mode 0 all lines one way, mode 1 every odd line
// walked backwards; any other mode gives nothing. The first vertex of a
// stretch is a rapid start, the second a cut; an unpaired last point is a
// rapid start alone.
std::vector<PathVertex> linesToPasses(int mode, const std::vector<ScanLine>& lines);

} // namespace OffsetEngine

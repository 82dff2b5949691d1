#pragma once
// One tool direction per atom along a closed backbone contour: a cheapest
// path through the reachable directions that keeps turns small and stays
// near each atom's normal, and for a whole contour a cyclic smoothing.

#include "toolpath/fouraxis/contours/DirectionArc.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

// The square of the turn from direction i to direction j (5-degree steps),
// wrapped into (-pi, pi], in rad^2; built once per process.
float DirectionTransitionCost(int from, int to);

// The arc of the one direction c: start c * 5 deg - 2.5 deg in [0, 2 pi),
// width 5 deg. Throws std::out_of_range "bitset set argument out of range"
// for c outside 0..71.
DirectionArc SingleDirectionArc(int direction);

// The directions of the run's atoms (indices into contour, every atom with
// at least one arc), as single-direction arcs.
std::vector<DirectionArc> AssignBackboneDirections(const std::vector<ContourAtom>& contour,
                                                   const std::vector<std::int32_t>& run);

// Smooths the directions of a segment that goes once round its contour,
// each atom against both neighbours, at most 80 sweeps.
std::vector<DirectionArc> SmoothClosedBackbone(const std::vector<ContourAtom>& contour,
                                               const std::vector<std::int32_t>& run,
                                               const std::vector<DirectionArc>& arcs);

// The backbone segments of a layer whose atoms have their arcs: a contour
// reachable all round gives one closed, smoothed segment; otherwise each run
// of at least two reachable atoms between unreachable ones gives an open
// segment, walking on from the last unreachable atom. unmachinable is
// increased by the unreachable atoms.
std::vector<MdsSegment> BuildClosedBackboneSegments(const LayerAtoms& layer,
                                                    std::uint64_t& unmachinable);

} // namespace FourAxisContours

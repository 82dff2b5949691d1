#pragma once
// The finishing backbone's segments of a layer whose atoms have their
// reachable directions: one tool direction per atom, costs weighted by the
// distance between neighbouring atoms, so that turns over short steps cost
// more and leaving the normal over long ones.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

// The distance between two atoms' tool points, at least 0.001 mm.
float AtomStepLength(const FourAxisContours::ContourAtom& a,
                     const FourAxisContours::ContourAtom& b);

// Clears segments and unreachable, then: a contour of at least two atoms
// reachable all round gives one closed segment smoothed round the loop;
// otherwise every run of at least two reachable atoms between unreachable
// ones gives an open segment (AssignRunDirections), walking on from the last
// unreachable atom. unreachable counts the atoms without arcs.
void BuildClosedBackboneSegments(std::vector<MdsSegment>& segments,
                                 const FourAxisContours::LayerAtoms& layer,
                                 std::uint64_t& unreachable);

// Appends the open segment of run (atom indices of contour, each with arcs)
// when it holds at least two atoms. Throws std::out_of_range "bitset set
// argument out of range" for a broken back link.
void AssignRunDirections(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                         const std::vector<std::int32_t>& run, std::vector<MdsSegment>& segments);

} // namespace FourAxisContours

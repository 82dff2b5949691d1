#pragma once
// A run of consecutive atoms of one closed contour with one direction arc
// each, consecutive arcs sharing a direction. Every stage shares the
// record; roughing's atoms are its slice's pieces.

#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct MdsSegment
{
    std::int32_t layer = 0;
    std::int32_t contour = 0;
    std::vector<std::int32_t> atoms; // walking order; each the successor of the one before
    std::vector<DirectionArc> arcs;  // one per atom
    bool closed_loop = false;        // runs once round the whole contour
    // The finishing stage's proofs of the run against the mesh, exact and
    // quick; the middle stage leaves them false.
    bool mesh_verified = false;
    bool fast_verified = false;
};

// Atoms [first, end) of the segment with their arcs, on its layer and
// contour, proven by nothing yet.
inline MdsSegment MdsSegmentRun(const MdsSegment& segment, std::size_t first, std::size_t end)
{
    MdsSegment run;
    run.layer = segment.layer;
    run.contour = segment.contour;
    run.atoms.assign(segment.atoms.begin() + std::ptrdiff_t(first),
                     segment.atoms.begin() + std::ptrdiff_t(end));
    run.arcs.assign(segment.arcs.begin() + std::ptrdiff_t(first),
                    segment.arcs.begin() + std::ptrdiff_t(end));
    return run;
}

} // namespace FourAxisContours

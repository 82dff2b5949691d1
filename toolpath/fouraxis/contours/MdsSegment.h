#pragma once
// A run of consecutive atoms of one closed contour with one direction arc
// each, consecutive arcs sharing a direction. Every stage shares the
// record; roughing's atoms are its slice's pieces.

#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <cstdint>
#include <vector>

namespace FourAxis {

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

} // namespace FourAxis

namespace FinishPath4d {
using FourAxis::MdsSegment;
} // namespace FinishPath4d

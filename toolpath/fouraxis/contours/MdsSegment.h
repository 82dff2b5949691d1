#pragma once
// A run of consecutive atoms of one closed contour with one direction arc
// each, consecutive arcs sharing a direction. The finishing record carries
// two more flags; the code that builds both is shared.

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
};

} // namespace FourAxis

namespace FinishPath4d {

struct MdsSegment
{
    std::int32_t layer = 0;
    std::int32_t contour = 0;
    std::vector<std::int32_t> atoms;
    std::vector<FourAxis::DirectionArc> arcs;
    bool closed_loop = false;
    bool mesh_verified = false;
    bool fast_verified = false;
};

} // namespace FinishPath4d

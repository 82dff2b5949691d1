#pragma once
// Steps both closed contour map variants share: input preparation, the
// too-small stop and the work of the first pass on the barrier and the
// first-contour cache.

#include "geometry/ContourLinking.h"

namespace Utility::contour {

// Offset(P, d) of the closed maps: the level offset at precision 4.
Clipper2Lib::PathsD passOffset(const Clipper2Lib::PathsD& rings, double delta);

// Orients each contour by its flag (1 counter-clockwise, 0 clockwise).
// False, after printing the flag error, unless exactly one flag is 1 and
// there is a flag for every contour.
bool orientClosedMapInput(const RingList& contours, const std::vector<EdgeFlag>& edgeFlags,
                          Clipper2Lib::PathsD& oriented);

// A single ring smaller than a disk of radius |step| (for a shrinking step).
bool isTooSmallForStep(const Clipper2Lib::PathsD& rings, double step);

// Appends every ring with |area| > 0.001 to the cache in closed form.
void appendFirstClines(RingList& firstClines, const Clipper2Lib::PathsD& rings);

// After the first pass: the barrier becomes the input offset by
// offset_first + 0.002 and, with a positive second value, the cache gains
// the input rings and the first pass placed 4 x sencond_radio inside the input.
void finishFirstPass(RingList& firstClines, const Clipper2Lib::PathsD& input,
                     const LevelRings& level, const ReferencePoint& reference, double offset_first,
                     double sencond_radio, Clipper2Lib::PathsD& linkBarrier);

// What one run of a closed map carries from pass to pass.
struct ClosedMapRun
{
    std::vector<Clipper2Lib::PathsD> outerChains;
    std::vector<Clipper2Lib::PathsD> holeChains;
    Clipper2Lib::PathsD linkBarrier; // starts as the oriented input
    ReferencePoint reference;
    bool firstPass = true;

    explicit ClosedMapRun(const Clipper2Lib::PathsD& input) : linkBarrier(input) {}

    // Links the pass's rings into the chains and, after the first pass,
    // updates the barrier and the first-contour cache.
    void linkPass(RingList& firstClines, const Clipper2Lib::PathsD& input, LevelRings& level,
                  double offset_first, double sencond_radio);
};

} // namespace Utility::contour

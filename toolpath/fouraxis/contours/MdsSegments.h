#pragma once
// A layer's contours cut into MDS segments: runs of consecutive atoms whose
// chosen direction arcs overlap from one atom to the next. Greedy longest
// chains first, then the boundaries between neighbouring segments of a
// contour moved so their lengths come out as equal as reachability allows.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct ChainStep
{
    std::int32_t atom = 0;
    DirectionArc arc;
};

// Fills segments (written at the end) and sets every atom's assigned flag;
// unmachinable counts the atoms without any arc. closed_loop stays false.
void BuildMdsSegments(std::vector<MdsSegment>& segments, LayerAtoms& layer,
                      std::uint64_t& unmachinable);

// Walks from seed by step (-1 or +1) while the next atom is free, has an arc
// overlapping the last chosen one, and the walk has not come round.
void GrowMdsChain(std::vector<ChainStep>& chain, const std::vector<ContourAtom>& contour,
                  std::int32_t seed, const DirectionArc& seedArc, std::int32_t step,
                  const std::vector<bool>& blocked);

// Bit i: atoms[0..i] admit a chain of overlapping arcs.
std::vector<bool> ChainReachablePrefix(const std::vector<ContourAtom>& contour,
                                       const std::vector<std::int32_t>& atoms);

// One arc per atom maximising direction counts plus consecutive overlaps;
// false when no chain of overlapping arcs exists.
bool ChooseChainArcs(const std::vector<ContourAtom>& contour,
                     const std::vector<std::int32_t>& atoms, std::vector<DirectionArc>& arcs);

} // namespace FourAxisContours

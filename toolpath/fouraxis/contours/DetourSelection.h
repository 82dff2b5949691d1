#pragma once
// A detour of the MDS assembly: a stretch of a reachable segment that
// replaces the backbone poses between two of its own, and the choice of the
// best non-overlapping detours of one backbone segment.

#include "toolpath/fouraxis/contours/MdsLayerSet.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct DetourCandidate
{
    std::uint64_t segment = 0; // backbone segment index
    std::uint64_t first = 0;   // backbone pose indices replaced between, first < last
    std::uint64_t last = 0;
    float score = 0.0f;
    std::vector<PipelinePose> poses; // from a copy of backbone pose first to one of pose last
};

// Weighted interval scheduling: sorts the candidates by last, then first
// (stably) and returns the best-scoring set in which each one's last lies
// strictly below the next one's first, in ascending order. Of equal totals
// the set found first in that order wins.
std::vector<DetourCandidate> SelectDetours(std::vector<DetourCandidate> candidates);

// The backbone segment with every selected detour spliced in.
std::vector<PipelinePose> SpliceDetours(const std::vector<PipelinePose>& backbone,
                                        const std::vector<DetourCandidate>& selected);

} // namespace FourAxisContours

#pragma once
// Thinning of finishing cutting runs whose tool direction stays fixed: only
// the samples needed to stay within a chord tolerance are kept.

#include "toolpath/fouraxis/finishing/FinishG1Sample.h"

#include <cstdint>
#include <vector>

namespace FourAxisFinishing {

struct FinishG1Simplification
{
    std::vector<std::uint64_t> kept; // ascending sample indices
    std::uint64_t cuttingSamples = 0;
    std::uint64_t keptCuttingSamples = 0;
};

// Whether every sample from a to b lies within tolerance of the chord from a
// to b. False for b < a, b out of range or a negative tolerance.
bool G1ChordWithinTolerance(const std::vector<FinishG1Sample>& samples, std::uint64_t a,
                            std::uint64_t b, float tolerance);

// Keeps every rapid sample and, per fixed-direction piece of each cutting
// run (directions within angleTolerance radians of the piece's first), the
// ends and the samples needed to stay within chordTolerance. Closed pieces
// are split at their farthest sample first.
FinishG1Simplification SimplifyFixedDirectionCuttingRuns(const std::vector<FinishG1Sample>& samples,
                                                         float chordTolerance,
                                                         float angleTolerance);

// Marks first, last and the samples between them needed to stay within the
// squared tolerance of the chords.
void SimplifyG1Range(const std::vector<FinishG1Sample>& samples, std::uint64_t first,
                     std::uint64_t last, std::vector<bool>& keep, float squaredTolerance);

} // namespace FourAxisFinishing

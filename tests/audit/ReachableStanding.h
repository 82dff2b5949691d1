#pragma once
// The material a job leaves standing above its part where one of its own
// cutters would reach, on the audit's own terms. The part's heights are
// rasterised from its triangles on the grid of the audit's material model
// (StandingMaterial, lowered under every cutting move of the job); each
// cutter's drop envelope over them is the lowest its tip may stand at each
// place without entering the part, and from that the lowest its surface
// comes over each cell. Over the part's footprint, what the material
// stands above both the part and the lowest envelope of any cutter, less
// the allowance, is material a chosen cutter could have taken. The
// cutters' flute, shank and plunge are left out: material past a flute
// counts, since the card should say why it stands. Block stock only;
// nothing here is shared with the generators or the program's own checks.

#include "tests/audit/AuditProgram.h"

#include <glm/vec3.hpp>

#include <vector>

namespace audit {

struct ReachableStanding
{
    // The most material stands there, in mm (0 or less: none); NaN where
    // nothing was measured (a bar, no cutter, no part over the stock).
    double height = 0.0;
    double x = 0.0, y = 0.0;
    // The cells over the part where more than a hundredth stands.
    int cells = 0;
};

// `part`: every three vertices a triangle, in the program's frame.
ReachableStanding standingWhereCuttersReach(const std::vector<glm::vec3>& part,
                                            const ProgramRecord& job, const StockRecord& stock,
                                            double allowance);

} // namespace audit

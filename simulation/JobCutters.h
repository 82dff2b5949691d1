#pragma once
// What a job's replay reads off its operations before it cuts: the
// smallest allowance they leave, the finest cutter they name, and the
// cutters they cut with (for the reach of what stands).

#include "simulation/JobVerdict.h"
#include "simulation/StandingRegions.h"

#include <vector>

namespace verdict {

struct JobFigures
{
    double allowance = 0.0; // the smallest of the operations that move, 0 or more
    double finest = 0.0;    // the finest cutter's radius, 0 when none is named
};

JobFigures jobFigures(const std::vector<Operation>& operations);

// The tool a program cuts with under a tool number (its active tool where
// the number names none).
const tridexel::MillingTool& toolOf(const tridexel::ParsedProgram& program, std::int32_t number);

// The cutters each replayed operation cuts with, in the order first used;
// a cutter two operations share is known by the later, and lists both.
// Thread mills are left out: they clear no ground.
std::vector<JobCutter> jobCutters(const std::vector<Operation>& operations,
                                  const std::vector<OperationFaults>& faults);

} // namespace verdict

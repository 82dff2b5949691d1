#pragma once
// The verdict's replay of one operation's program on the stock's heights:
// each move sweeps its cutter's profile over the cells it passes (a move
// split into pieces at most 0.02 mm apart in Z, each piece held at its
// lower end), lowers the material under the cutting edge, and records the
// first and deepest move whose cutting edge goes into the part and whose
// non-cutting parts meet standing material.

#include "simulation/HeightGrid.h"
#include "simulation/JobVerdict.h"

#include <vector>

namespace verdict {

struct ReplayGrids
{
    GridLayout grid;
    std::vector<double> material; // the stock's top as cut so far
    std::vector<double> part;     // the part's top, kNoHeight where none
};

// Replays `operation` on `grids.material`. Returns its faults, `replayed`
// false (and the material untouched) for a program that turns the stock
// or cuts with a cutter its header does not describe.
OperationFaults replayOperation(const Operation& operation, ReplayGrids& grids, double tolerance);

} // namespace verdict

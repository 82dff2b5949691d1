#pragma once
// The verdict's replay of one operation's program on a bar: each move
// (X along the axis, A the turn, Z the tip's distance from the axis, Y its
// axis beside it) sweeps its cutter, pointing at the axis, over the rays
// it passes, lowers the material's radius under the cutting edge, and
// records the first and deepest move whose cutting edge goes into the part
// and whose non-cutting parts meet standing material (each judged with the
// tool shrunk all round by the tolerance, so that grazing its side is not
// meeting it). A move is followed in pieces at most 0.02 mm apart in Z
// and Y, each held at its lower end; a piece that turns the bar while it
// travels along it is cut short where either way it goes is 0.05 mm at
// the tip.

#include "simulation/JobVerdict.h"
#include "simulation/RotaryGrid.h"

#include <vector>

namespace verdict {

struct RotaryGrids
{
    RotaryLayout grid;
    std::vector<double> material; // the bar's radius as cut so far
    std::vector<double> part;     // the part's radius, kNoRadius where none
    double outermost = 0.0;       // no material or part lies farther out
};

// Replays `operation` on `grids.material`. Returns its faults, `replayed`
// false (and the material untouched) for a program that cuts with a cutter
// its header does not describe.
OperationFaults replayTurnedOperation(const Operation& operation, RotaryGrids& grids,
                                      double tolerance);

} // namespace verdict

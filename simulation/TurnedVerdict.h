#pragma once
// One verdict for every operation of a job on a bar turned about X: the
// operations' programs are replayed in order on the bar, radially at every
// turn (the material's radius r(x, a) on a grid round the axis, each move
// swept with its cutter's whole shape pointing at the axis), and compared
// with the part's own radius along the same rays. The findings and their
// rules are those of the job on a block (JobVerdict.h), read radially:
// into the part, cutting what it cannot cut, and left standing where one of
// the job's cutters would reach from outside (its drop envelope pointed at
// the axis), within the part's length.
//
// The cell is the block's rule (replayCell): along X, and round the axis
// as an arc on the bar's outside, so nearer the axis it is finer. A part
// is read as its farthest surface along each ray from the axis: what a
// tool pointing at the axis cannot see (an undercut along X) is not
// judged.

#include "simulation/JobVerdict.h"

#include <glm/vec3.hpp>

#include <vector>

namespace verdict {

// The bar, its axis the programs' X axis: a round bar of `radius`, or,
// with radius 0, a square one of `halfWidth` (along Y) and `halfHeight`
// (along Z) each side of the axis; from x0 to x1.
struct Bar
{
    double x0 = 0.0, x1 = 0.0;
    double radius = 0.0;
    double halfWidth = 0.0, halfHeight = 0.0;
};

// `part` is the part's triangles (three corners each) in the programs'
// frame. Not replayed (every operation so) on a bar of no size.
Verdict judgeTurnedJob(const std::vector<Operation>& operations,
                       const std::vector<glm::dvec3>& part, const Bar& bar);

} // namespace verdict

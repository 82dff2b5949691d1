#pragma once
// The largest ball cutter that would come within the tolerance of a bar's
// part on one ray from its axis: pointing at the axis, its shank as wide as
// its ball, kept clear of the part's own triangles. Measured on the
// triangles rather than on the replay's cells, which keep every tool a
// cell off the part's sides: in a corner a few cells wide that cell is
// much of the room a ball has.
//
// Only a ball it placed clear is ever answered, so the size never exceeds
// what fits; it falls short of the largest by no more than the search's
// steps.

#include <glm/vec3.hpp>

#include <vector>

namespace verdict {

struct BarRay
{
    double x = 0.0;       // along the axis
    double angle = 0.0;   // radians, 0 along +Z and growing towards +Y
    double surface = 0.0; // the part's distance from the axis along it
};

// `part` holds the part's triangles, three corners each, round the X axis;
// `outermost` is at least as far from the axis as anything the tool could
// meet. The largest radius up to `most` of a ball whose edge comes within
// `tolerance` of the surface on `ray`; 0 where it places none.
double largestBallReaching(const std::vector<glm::dvec3>& part, double outermost, const BarRay& ray,
                           double tolerance, double most);

} // namespace verdict

#pragma once
// Picked faces that belong to no hole: a drill or a thread mill given only
// such faces has nothing to make, and must say so instead of making an
// empty program or a helix in the solid.

#include "toolpath/engine/DrillHoleFit.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace DrillNoHolePick {

// Whether any of the model's faces `faces` (ids from 1 up) is a face of a
// hole: its wall, floor, point, ring or cone.
bool holdsAHole(Mesh& mesh, const std::vector<int32_t>& faces);

// Each picked face of the STEP models that belongs to no hole, named by its
// kind and where it lies: a refusal when no picked face belongs to a hole,
// else a note that the face is left. The wall of a side hole (a hole
// whose axis lies level) is always refused with its size and axis: it
// cannot be made from above.
DrillHoleFit::Findings findings(const std::vector<Mesh*>& models);

// The same for a 3D thread, which also threads a boss's upright round
// side: a refusal when no picked face is a hole's or such a side; a mixed
// pick is left to the thread's own checks. A side hole's wall is refused
// as for the drill.
std::vector<std::string> threadRefusals(const std::vector<Mesh*>& models);

} // namespace DrillNoHolePick

#pragma once
// Whether a wall picked for a 3D thread is the part's own outside: the
// round rim of a flange, or a whole model taken as one wall. A thread is
// cut only in a hole, and such a wall is none, though a ray down its
// middle may fall through the part's bore and a circle fitted to its
// points may look like a hole's.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace SpecialPaths {

// True when the wall's points, seen from above, reach the part's outermost
// points on every side (within the part's size times 1e-4, at least
// 0.001): the wall encloses all else of the part. False when either is
// empty.
bool enclosesItsPart(const std::vector<glm::vec3>& wall, const std::vector<glm::vec3>& part);

// The refusal of a thread on the part's outside at (x, y), `across` wide;
// `wholePart` when the whole model was taken as the wall.
std::string partOutlineRefusal(double x, double y, double across, bool wholePart);

} // namespace SpecialPaths

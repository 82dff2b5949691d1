#pragma once
// A nearest-first visiting order: from the first item on, each next item is
// the remaining one whose start lies nearest to where the item before ends.

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace SpecialPaths {

// The order of the items 0 .. n - 1 (starts and ends of equal size). Item 0
// comes first. Distances are single-precision lengths; of equally near
// items the one nearer to the end of the item before the last is taken,
// and so on back to the first item, then the lower index. This is the order
// that sorting the remaining items anew by their distance after each pick,
// with a stable sort, gives; it is found without those sorts.
std::vector<std::size_t> nearestFirstOrder(const std::vector<glm::vec3>& starts,
                                           const std::vector<glm::vec3>& ends);

} // namespace SpecialPaths

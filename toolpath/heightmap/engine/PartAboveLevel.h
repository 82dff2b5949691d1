#pragma once
// The part seen from above over a height: where some of it stands higher;
// and the heights its flat floors lie at.

#include "geometry/Polygon.h"

#include <vector>

namespace BVHImp {
class BVH;
}

namespace fbvh {

// The union of the tree's triangles cut to what lies more than `clearance`
// above `level`, seen along z (even-odd rings, outer and holes). A floor
// at the level itself stands nowhere.
std::vector<glm::polygon> partAboveLevel(const BVHImp::BVH& tree, float level,
                                         float clearance = 0.01f);

// The heights of the tree's flat faces (level triangles) more
// than `clearance` above `lo` and under `hi`, highest first, each once.
std::vector<float> floorsBetween(const BVHImp::BVH& tree, float lo, float hi,
                                 float clearance = 0.01f);

} // namespace fbvh

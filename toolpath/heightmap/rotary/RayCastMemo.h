#pragma once
// The distances of the last cylinder map's rays, kept with the triangles
// they were cast onto and the numbers the rays were laid out from: a
// road's finishing stages that lay out the same rays over the same part
// (two balls over one map, say) cast them once.

#include "geometry/bvh/Triangle.h"

#include <mutex>
#include <vector>

namespace fbvh {

class RayCastMemo
{
public:
    // Writes the kept distances into `distances` when the triangles and
    // the layout are those they were cast from, bit for bit.
    bool recall(const std::vector<bvh::Triangle<float>>& triangles,
                const std::vector<double>& layout, std::vector<float>& distances);
    // Keeps `distances`, cast from the rest, in place of what was kept.
    void keep(const std::vector<bvh::Triangle<float>>& triangles, const std::vector<double>& layout,
              const std::vector<float>& distances);

private:
    std::mutex lock;
    std::vector<bvh::Triangle<float>> triangles;
    std::vector<double> layout;
    std::vector<float> distances;
    bool held = false;
};

} // namespace fbvh

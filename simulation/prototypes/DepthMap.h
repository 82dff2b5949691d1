#pragma once
// A float depth image: row-major, 0 empty, otherwise a depth in [0, 1].

#include <vector>

namespace voxel {

struct DepthMap
{
    std::vector<float> image;
    int width = 0;
    int height = 0;
};

} // namespace voxel

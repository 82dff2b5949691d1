#pragma once
// A rough relief of triangles over a square and a grid of query points
// over it, made in code, for comparing the device with the processor.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <random>
#include <vector>

namespace slicetest {

// cells x cells squares of 1 mm, two triangles each, heights 0.1 ... 5.
inline std::vector<Triangle_CL> roughRelief(int cells, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> height(0.1f, 5.0f);
    std::vector<float> z(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    for (float& value : z)
        value = height(random);
    auto at = [&](int i, int j) {
        return Point_CL{static_cast<float>(i), static_cast<float>(j),
                        z[static_cast<std::size_t>(j * (cells + 1) + i)]};
    };
    std::vector<Triangle_CL> triangles;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return triangles;
}

// A grid of `step` from (from, from), `count` x `count` points.
inline std::vector<Point_CL> pointGrid(float from, float step, int count)
{
    std::vector<Point_CL> points;
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i)
            points.push_back(
                {from + static_cast<float>(i) * step, from + static_cast<float>(j) * step, 0.0f});
    return points;
}

} // namespace slicetest

#pragma once
// Drop-cutter queries over several footprints (BVH::IntersectCPUFootprints)
// and their reference, one query a footprint at the shifted rays and the
// highest answer, for the processor and the OpenCL tests.

#include "geometry/Bvh.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace footprintlayers {

constexpr float kStep = 0.25f;
constexpr float kTop = 10.0f;

// A ball of `radius` over a grid of `cells` x `cells` of kStep centred on
// the ray, `offset` off its centre: the height of its surface over its tip
// plus `lift`, negative outside the ball.
inline std::vector<float> ballKnife(int cells, float radius, glm::vec2 offset, float lift)
{
    std::vector<float> k;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const float dx = (float(x) - float(cells - 1) * 0.5f) * kStep + offset.x;
            const float dy = (float(y) - float(cells - 1) * 0.5f) * kStep + offset.y;
            const float d2 = dx * dx + dy * dy;
            k.push_back(d2 < radius * radius ? radius - std::sqrt(radius * radius - d2) + lift
                                             : -1.0f);
        }
    return k;
}

// The layers the relief's refinement asks (the footprint, and three copies
// one cell wider on every side moved half a cell along x, y and both), and
// one far to the side that meets nothing where the others stand on the
// model's edge.
struct RefiningLayers
{
    std::vector<std::vector<float>> maps;
    std::vector<BVHImp::FootprintLayer> layers;
    float lift = 0.75f;
};

inline RefiningLayers refiningLayers()
{
    constexpr int cells = 9;
    constexpr float radius = 1.0f;
    const float half = 0.5f * kStep;
    // Cells a side, the ball's offset on them, the layer's shift.
    struct Shape
    {
        int cells;
        glm::vec2 offset;
        glm::vec2 shift;
    };
    const std::vector<Shape> shapes = {{cells, {}, {}},
                                       {cells + 2, {half, 0.0f}, {half, 0.0f}},
                                       {cells + 2, {0.0f, half}, {0.0f, half}},
                                       {cells + 2, {half, half}, {half, half}},
                                       {cells, {}, {3.0f, 0.0f}}};
    RefiningLayers r;
    for (const Shape& s : shapes)
        r.maps.push_back(ballKnife(s.cells, radius, s.offset, r.lift));
    for (std::size_t k = 0; k < shapes.size(); ++k)
        r.layers.push_back({r.maps[k].data(), shapes[k].cells, shapes[k].cells, shapes[k].shift});
    return r;
}

// Rays down over an n x n grid from `from` to `to` in x and y.
inline std::vector<glm::ray> downGrid(int n, float from, float to)
{
    std::vector<glm::ray> rays;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            rays.push_back({glm::vec3(from + (to - from) * float(i) / float(n - 1),
                                      from + (to - from) * float(j) / float(n - 1), 0.0f),
                            glm::vec3(0.0f, 0.0f, -1.0f)});
    return rays;
}

// One processor query a layer, at the rays moved by its shift, and the
// highest answer.
inline std::vector<float> highestOfSingleQueries(const BVHImp::BVH& bvh,
                                                 const std::vector<glm::ray>& rays,
                                                 const std::vector<BVHImp::FootprintLayer>& layers,
                                                 float bottom, float knifeTop)
{
    std::vector<float> highest;
    for (const BVHImp::FootprintLayer& layer : layers) {
        std::vector<glm::ray> moved = rays;
        for (glm::ray& r : moved)
            r.origin =
                glm::vec3(r.origin.x + layer.shift.x, r.origin.y + layer.shift.y, r.origin.z);
        std::vector<float> out(rays.size(), 0.0f);
        bvh.IntersectCPUArray(moved, layer.knife, layer.width, layer.height, kStep, kTop, bottom,
                              knifeTop, out.data());
        if (highest.empty())
            highest = out;
        for (std::size_t k = 0; k < out.size(); ++k)
            highest[k] = std::max(highest[k], out[k]);
    }
    return highest;
}

// The first index where the two differ in a bit, or -1.
inline long firstDifferentBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::memcmp(&a[k], &b[k], sizeof(float)) != 0)
            return long(k);
    return -1;
}

} // namespace footprintlayers

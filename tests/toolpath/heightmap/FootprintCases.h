#pragma once
// Maps and footprints on which the footprint filters' forms could part:
// maps of every shape, footprints of one value (flat, offset, rings with
// gaps, wider than the map) and of many, heights of NaN, infinities,
// signed zeros and below the filters' limits.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace footprintcases {

using fbvh::FBVH;
using fbvh::HeightMap;

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Waves with a sprinkling of the awkward heights at fixed cells.
inline HeightMap<glm::vec3> awkwardMap(int w, int h, bool awkward)
{
    HeightMap<glm::vec3> map(w, h);
    const float specials[] = {kNaN, -kInf, kInf, -0.0f, 0.0f, -20000.0f, -10000.0f, -3e30f};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int i = r * w + c;
            float z = std::sin(float(c) * 0.37f) * std::cos(float(r) * 0.23f) * 4.0f;
            if (i % 5 == 0)
                z = std::round(z); // equal heights, and zeros from rounding
            if (awkward && i % 13 == 7)
                z = specials[(i / 13) % 8];
            map.data[std::size_t(i)] = glm::vec3(float(c) * 0.1f, float(r) * 0.2f, z);
        }
    return map;
}

inline HeightMap<float> profile(int kind, float size, float offset, float cell)
{
    FBVH engine;
    engine.cellSize = cell;
    engine.genKnifeHeightMap(kind, size, size, 45.0f, offset, 0.1f, 1.0f);
    return *engine.knifeHeightMap;
}

// A hand-made footprint: a ring (two runs on middle rows), a gap row and a
// value of `value` everywhere that takes part.
inline HeightMap<float> ring(int w, int h, float value)
{
    HeightMap<float> knife(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const float dx = float(c) - float(w - 1) / 2, dy = float(r) - float(h - 1) / 2;
            const float q = std::sqrt(dx * dx + dy * dy);
            const bool in = q <= float(w) / 2 && q >= float(w) / 4 && r != h / 3;
            knife.data[std::size_t(r * w + c)] = in ? value : (c % 2 ? -1.0f : kNaN);
        }
    return knife;
}

inline HeightMap<float> filled(int w, int h, float value)
{
    HeightMap<float> knife(w, h);
    std::fill(knife.data.begin(), knife.data.end(), value);
    return knife;
}

inline bool sameBytes(const HeightMap<glm::vec3>& a, const HeightMap<glm::vec3>& b)
{
    return a.width == b.width && a.height == b.height && a.data.size() == b.data.size() &&
           std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(glm::vec3)) == 0;
}

struct Footprint
{
    const char* name;
    HeightMap<float> knife;
};

inline std::vector<Footprint> footprints()
{
    return {
        {"flat 9 cells", profile(0, 0.8f, 0.0f, 0.1f)},
        {"flat 4 cells, even", profile(0, 0.3f, 0.0f, 0.1f)},
        {"flat, offset 0.25", profile(0, 1.2f, 0.25f, 0.1f)},
        {"flat 41 cells, wider than small maps", profile(0, 4.0f, 0.0f, 0.1f)},
        {"ball (many values)", profile(2, 0.8f, 0.0f, 0.1f)},
        {"ring with gap row", ring(11, 9, 0.5f)},
        {"ring of zeros", ring(7, 7, 0.0f)},
        {"one cell", filled(1, 1, 0.0f)},
        {"row of three", filled(3, 1, 1.0f)},
        {"column of five", filled(1, 5, 2.0f)},
        {"nothing takes part", filled(5, 5, -1.0f)},
        {"value -0", filled(3, 3, -0.0f)},
        {"infinite value", filled(3, 3, kInf)},
        {"empty", HeightMap<float>(0, 0)},
    };
}

inline constexpr int kSizes[][2] = {{1, 1}, {1, 9},  {9, 1},   {2, 3},
                                    {7, 5}, {40, 3}, {61, 47}, {130, 17}};

} // namespace footprintcases

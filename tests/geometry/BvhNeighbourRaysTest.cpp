// The array query walks neighbouring rays (a ring or a grid swept in small
// steps) four at a time; each must still get exactly the distance its own
// one-ray walk gives: on seeded shafts, terrains and surfaces, with rays
// through shared edges and vertices, rays whose frames change main axis
// within a packet, and packets whose rays part ways in the tree.
#include "tests/geometry/BvhTestMeshes.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using BVHImp::BVH;
using geometry_test::sameBits;
using glm::ray;
using glm::vec3;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A faceted shaft along +X whose radius wobbles along it (as a turned part
// does), `facets` round and `segments` along, of length 40.
std::vector<vec3> wobblyShaft(int facets, int segments, float wobble, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> phase(0.0f, kTwoPi);
    const float p = phase(rng);
    const auto at = [&](int i, int k) {
        const float a = kTwoPi * float(i % facets) / float(facets);
        const float x = 40.0f * float(k) / float(segments);
        const float r = 7.0f + wobble * std::sin(x * 0.35f + p);
        return vec3(x, r * std::sin(a), r * std::cos(a));
    };
    std::vector<vec3> v;
    for (int k = 0; k < segments; ++k)
        for (int i = 0; i < facets; ++i)
            geometry_test::addQuad(v, at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1));
    return v;
}

// Rays inward to the X axis from a ring of radius `outer`, `angles` to a
// turn, row after row along the axis: the order of a cylinder map. The
// main axis of their frames turns from Z to Y and back every eighth of a
// turn.
std::vector<ray> ringRays(int angles, int rows, float x0, float x1, float outer, float start)
{
    std::vector<ray> rays;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < angles; ++i) {
            const float t = start + kTwoPi * float(i) / float(angles);
            const float x = x0 + (x1 - x0) * (float(r) + 0.5f) / float(rows);
            rays.push_back({vec3(x, outer * std::sin(t), outer * std::cos(t)),
                            vec3(0.0f, -std::sin(t), -std::cos(t))});
        }
    return rays;
}

// Vertical rays down on a grid of step `step` from (x0, y0): with a step of
// a power of two they run exactly through the edges and corners of cells on
// integer coordinates.
std::vector<ray> gridRays(float x0, float y0, int nx, int ny, float step, float tilt)
{
    std::vector<ray> rays;
    const vec3 down = glm::normalize(vec3(tilt, 0.5f * tilt, -1.0f));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            rays.push_back({vec3(x0 + step * float(i), y0 + step * float(j), 30.0f), down});
    return rays;
}

// Rays from one point whose direction sweeps a line across the mesh in
// small steps: neighbours enter the same boxes, then part ways.
std::vector<ray> fanRays(const vec3& from, const vec3& a, const vec3& b, int count)
{
    std::vector<ray> rays;
    for (int i = 0; i < count; ++i) {
        const float s = float(i) / float(count - 1);
        rays.push_back({from, glm::normalize(a + (b - a) * s - from)});
    }
    return rays;
}

struct Family
{
    std::string name;
    std::vector<vec3> soup;
    std::vector<ray> rays;
};

Family family(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> facets(7, 90);
    std::uniform_int_distribution<int> odd(0, 3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Family f;
    switch (seed % 3) {
    case 0: {
        const int n = facets(rng);
        f.name = "shaft of " + std::to_string(n) + " facets";
        f.soup = wobblyShaft(n, 4 + int(seed % 9), 2.0f * unit(rng), seed);
        // 2 000 to a turn is a step of under 0.05 mm at radius 15.
        f.rays = ringRays(1999 + odd(rng), 3, -1.0f, 41.0f, 15.0f, unit(rng));
        break;
    }
    case 1: {
        f.name = "stepped terrain";
        f.soup = geometry_test::steppedTerrain(12, seed);
        f.rays = gridRays(-0.5f, -0.5f, 205 + odd(rng), 60, 0.0625f, 0.0f);
        // Tilted rays start off the terrain's corner so as to come down on it.
        const float tilt = 0.3f * unit(rng);
        const std::vector<ray> tilted =
            gridRays(0.3f - 30.0f * tilt, 0.2f - 15.0f * tilt, 170, 40, 0.065f, tilt);
        f.rays.insert(f.rays.end(), tilted.begin(), tilted.end());
        break;
    }
    default: {
        f.name = "bumpy surface";
        f.soup = geometry_test::bumpySurface(20 + int(seed % 13), 12.0f);
        f.rays = fanRays(vec3(6.0f, -8.0f, 9.0f), vec3(0.5f, 1.0f + 3.0f * unit(rng), 2.0f),
                         vec3(11.5f, 1.0f + 9.0f * unit(rng), 2.0f), 3001 + odd(rng));
        break;
    }
    }
    return f;
}

} // namespace

TEST(BvhNeighbourRays, EachRayGetsTheDistanceOfItsOwnWalk)
{
    for (unsigned seed = 1; seed <= 15; ++seed) {
        const Family f = family(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + f.name);
        const BVH bvh(f.soup);
        std::vector<float> array(f.rays.size(), 123.0f);
        bvh.IntersectCPUArray(f.rays, array.data());
        size_t hits = 0;
        for (size_t i = 0; i < f.rays.size(); ++i) {
            float own = 0.0f;
            hits += bvh.IntersectCPUYK(f.rays[i], &own) ? 1 : 0;
            ASSERT_TRUE(sameBits(array[i], own))
                << "ray " << i << " of " << f.rays.size() << ": " << array[i] << " against " << own;
        }
        // The families aim at the mesh: most rays hit it, so the walks
        // reach the leaves.
        EXPECT_GT(hits, f.rays.size() / 2);
    }
}

// Whatever the split into tasks, and for counts that leave a part packet
// at the end of the last task, the rays get the same bits.
TEST(BvhNeighbourRays, PartPacketsAndThreadsChangeNoDistance)
{
    const BVH bvh(wobblyShaft(33, 6, 1.5f, 4));
    for (int angles : {2001, 4097, 4098, 4099}) {
        SCOPED_TRACE(std::to_string(angles) + " rays a ring");
        const std::vector<ray> rays = ringRays(angles, 3, 0.0f, 40.0f, 15.0f, 0.1f);
        const int saved = omp_get_max_threads();
        std::vector<float> one(rays.size()), many(rays.size());
        omp_set_num_threads(1);
        bvh.IntersectCPUArray(rays, one.data());
        omp_set_num_threads(5);
        bvh.IntersectCPUArray(rays, many.data());
        omp_set_num_threads(saved);
        for (size_t i = 0; i < rays.size(); ++i) {
            float own = 0.0f;
            bvh.IntersectCPUYK(rays[i], &own);
            ASSERT_TRUE(sameBits(one[i], own)) << "ray " << i;
            ASSERT_TRUE(sameBits(many[i], own)) << "ray " << i;
        }
    }
}

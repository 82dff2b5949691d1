#pragma once
// Small meshes and a brute-force reference for the BVH tests.

#include "geometry/Bvh.h"
#include "geometry/BvhIntersect.h"
#include "geometry/MathConstants.h"
#include "tests/support/SteppedShaftShape.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace geometry_test {

// Equal to the last bit, signed zeros and NaNs told apart.
inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Nearest hit over every triangle, with the same triangle test as the tree.
inline float bruteForceDistance(const BVHImp::BVH& bvh, const glm::ray& r)
{
    BVHImp::Ray ray;
    ray.O = r.origin;
    ray.D = r.direction;
    ray.rD = 1.0f / r.direction;
    for (uint32_t i = 0; i < bvh.triangleCount(); ++i)
        BVHImp::IntersectTri(ray, bvh.triangles()[i], i);
    return ray.hit.t < BVHImp::kNoHit ? ray.hit.t : -1.0f;
}

inline void addQuad(std::vector<glm::vec3>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d)
{
    v.insert(v.end(), {a, b, c, a, c, d});
}

// Horizontal rectangle at height z, two triangles.
inline std::vector<glm::vec3> flatSquare(float x0, float y0, float x1, float y1, float z)
{
    std::vector<glm::vec3> v;
    addQuad(v, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
    return v;
}

// n x n unit cells, each a flat square at its own integer height (0..4), so
// a vertical ray on a cell border must find the highest of its neighbours.
inline std::vector<glm::vec3> steppedTerrain(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> height(0, 4);
    std::vector<glm::vec3> v;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const auto z = float(height(rng));
            const auto fx = float(x), fy = float(y);
            addQuad(v, {fx, fy, z}, {fx + 1, fy, z}, {fx + 1, fy + 1, z}, {fx, fy + 1, z});
        }
    }
    return v;
}

// Smooth bumpy surface over [0, size]^2, cells x cells quads.
inline std::vector<glm::vec3> bumpySurface(int cells, float size)
{
    auto height = [](float x, float y) { return 2.0f + std::sin(x * 0.7f) * std::cos(y * 0.5f); };
    std::vector<glm::vec3> v;
    const float step = size / float(cells);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const float x0 = float(i) * step, y0 = float(j) * step;
            const float x1 = x0 + step, y1 = y0 + step;
            addQuad(v, {x0, y0, height(x0, y0)}, {x1, y0, height(x1, y0)}, {x1, y1, height(x1, y1)},
                    {x0, y1, height(x0, y1)});
        }
    }
    return v;
}

// Flat squares of size 0.2 x at x = 1e-15 * 2.5^i up to 1e15: the SAH peels
// off one or two per level, so an uncapped tree would be 38 levels deep.
inline std::vector<glm::vec3> exponentialChain(std::vector<float>* positions = nullptr)
{
    std::vector<glm::vec3> v;
    for (float x = 1e-15f; x < 1e15f; x *= 2.5f) {
        const float s = 0.2f * x;
        addQuad(v, {x, 0, 0}, {x + s, 0, 0}, {x + s, s, 0}, {x, s, 0});
        if (positions != nullptr)
            positions->push_back(x);
    }
    return v;
}

// Rays down onto each square of the chain, and one along the plane through
// every box (each level then pushes its far child).
inline std::vector<glm::ray> chainRays(const std::vector<float>& positions)
{
    std::vector<glm::ray> rays;
    for (float x : positions)
        rays.push_back({glm::vec3(x * 1.1f, x * 0.1f, 2.0f * x), glm::vec3(0, 0, -1)});
    rays.push_back({glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0)});
    rays.push_back({glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0.05f, -1))});
    return rays;
}

inline std::vector<glm::vec3> randomSoup(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-10.0f, 10.0f);
    std::uniform_real_distribution<float> off(-2.0f, 2.0f);
    std::vector<glm::vec3> v;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c(pos(rng), pos(rng), pos(rng));
        for (int k = 0; k < 3; ++k)
            v.push_back(c + glm::vec3(off(rng), off(rng), off(rng)));
    }
    return v;
}

inline std::vector<glm::ray> randomRays(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-15.0f, 15.0f);
    std::normal_distribution<float> dir(0.0f, 1.0f);
    std::vector<glm::ray> rays;
    for (int i = 0; i < count; ++i) {
        glm::vec3 d(dir(rng), dir(rng), dir(rng));
        rays.push_back({glm::vec3(pos(rng), pos(rng), pos(rng)), glm::normalize(d)});
    }
    return rays;
}

// A closed faceted cylinder of radius 20 and length 60 along +X from x = 0:
// its corners (the x = 0 ring first, then the cap centre, then the x = 60
// ring and its cap centre), triangle indices and the soup they make.
struct FacetedCylinder
{
    int facets = 0;
    std::vector<glm::vec3> corners;
    std::vector<uint32_t> indices;
    std::vector<glm::vec3> soup; // three corners a triangle, as a tree is loaded
};

inline FacetedCylinder facetedCylinder(int facets)
{
    brenwick::test::ShaftShape shape;
    shape.sections = {{60.0f, 20.0f}};
    shape.facets = facets;
    FacetedCylinder f;
    f.facets = facets;
    brenwick::test::steppedShaftSoup(shape, f.corners, f.indices);
    for (uint32_t i : f.indices)
        f.soup.push_back(f.corners[i]);
    return f;
}

// Per corner of the x = 0 ring, rays from radius outside towards the axis
// that run through that corner's side edge in the reals, at x = h - 0.375 for
// h = 1..59: the float rounding of corners and directions puts them on
// either side of the edge, a hair from it.
inline std::vector<glm::ray> raysThroughSideEdges(const FacetedCylinder& f, float outside)
{
    std::vector<glm::ray> rays;
    for (int i = 0; i < f.facets; ++i) {
        const glm::vec3& c = f.corners[size_t(i)];
        const glm::vec3 towards = glm::normalize(glm::vec3(0.0f, c.y, c.z));
        for (int h = 1; h < 60; ++h)
            rays.push_back(
                {glm::vec3(float(h) - 0.375f, 0.0f, 0.0f) + outside * towards, -towards});
    }
    return rays;
}

// Is d the distance from radius outside to the near side of the cylinder,
// which lies within the facets' sag below radius 20?
inline bool reachesNearSide(const FacetedCylinder& f, float outside, float d)
{
    const float sag = 20.0f * (1.0f - float(std::cos(Math::kPi / f.facets)));
    return d >= outside - 20.0f - 1e-3f && d <= outside - 20.0f + sag + 1e-3f;
}

} // namespace geometry_test

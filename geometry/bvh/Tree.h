#pragma once
// The tree over a triangle list, its binned surface-area-heuristic build and
// the closest-hit query of one ray. The build reuses the triangle BVH's
// builder, so both trees share node layout and depth cap.

#include "geometry/BvhTypes.h"
#include "geometry/bvh/Triangle.h"
#include "geometry/bvh/Vector.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace bvh {

// Nodes in the triangle BVH's layout: the root at 0, slot 1 unused, the
// children of an interior node at leftFirst and leftFirst + 1; a leaf
// (primitive count above 0) lists its primitives from leftFirst on in
// `primitive_indices`.
template <typename T> struct Bvh
{
    std::vector<BVHImp::BVHNode> nodes;
    std::vector<uint32_t> primitive_indices;
    std::size_t node_count = 0;
};

template <typename T> struct Ray
{
    Vector<T, 3> origin{0};
    Vector<T, 3> direction{0};
    T tmin = T(0);
    T tmax = std::numeric_limits<T>::max();
};

template <typename T> struct Hit
{
    uint32_t primitive = 0;
    T distance = T(0);
};

// Builds over the triangles; an empty list gives a tree without nodes.
template <typename T> struct BinnedSahBuilder
{
    static void build(Bvh<T>& tree, const std::vector<Triangle<T>>& triangles);
};
template <> struct BinnedSahBuilder<float>
{
    static void build(Bvh<float>& tree, const std::vector<Triangle<float>>& triangles);
};

// The ray against one triangle: watertight (Woop, Benthin and Wald), so a
// ray through an edge or a corner shared by two triangles hits at least one
// of them; edges and corners count as inside and no triangle is too small.
// A hit needs tmin <= t <= tmax.
std::optional<float> intersectTriangle(const Triangle<float>& triangle, const Ray<float>& ray);

// The nearest triangle the ray meets within [tmin, tmax]; the smallest
// index among equally near ones. Allocates nothing.
std::optional<Hit<float>> closestHit(const Bvh<float>& tree,
                                     const std::vector<Triangle<float>>& triangles,
                                     const Ray<float>& ray);

// Whether the ray meets any triangle within [tmin, tmax]: exactly when
// closestHit finds a hit, stopping at the first one met.
bool anyHit(const Bvh<float>& tree, const std::vector<Triangle<float>>& triangles,
            const Ray<float>& ray);

} // namespace bvh

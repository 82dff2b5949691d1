#pragma once
// Records of the triangle BVH. Nodes, triangles and rays are uploaded to
// OpenCL byte for byte, so their layouts are fixed and checked below.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

namespace BVHImp {

constexpr float kNoHit = 1e30f;

// A leaf exactly when triCount > 0. Interior: children leftFirst and
// leftFirst + 1. Leaf: first entry in the triangle index array.
struct BVHNode
{
    float minx, miny, minz;
    uint32_t leftFirst;
    float maxx, maxy, maxz;
    uint32_t triCount;

    bool isLeaf() const { return triCount > 0; }
};

struct alignas(16) Tri
{
    glm::vec3 v0;
    float pad1;
    glm::vec3 v1;
    float pad2;
    glm::vec3 v2;
    float pad3;
    float cx, cy, cz; // centroid
    float pad4;
};

// The corners of the triangles in the order the leaves list them, with the
// index of each in the input: a leaf's triangles sit next to each other
// instead of behind the index array. Never uploaded.
struct LeafTri
{
    glm::vec3 v0, v1, v2;
    uint32_t index;
};

struct Intersection
{
    float t = kNoHit;         // distance along the ray; kNoHit means no hit
    float u = 0.0f, v = 0.0f; // barycentric coordinates of the hit
    uint32_t instPrim = 0;    // index of the triangle hit
};

// O, D and rD each sit in a 16-byte slot whose fourth float is 1.
struct alignas(16) Ray
{
    glm::vec3 O{0.0f};
    float pad0 = 1.0f;
    glm::vec3 D{0.0f};
    float pad1 = 1.0f;
    glm::vec3 rD{0.0f}; // 1 / D per component, infinite for a zero component
    float pad2 = 1.0f;
    Intersection hit;
};

static_assert(sizeof(glm::vec3) == 12, "glm::vec3 must be three packed floats");
static_assert(sizeof(BVHNode) == 32, "the kernels read 32-byte nodes");
static_assert(offsetof(BVHNode, leftFirst) == 12 && offsetof(BVHNode, maxx) == 16 &&
                  offsetof(BVHNode, triCount) == 28,
              "node field offsets are shared with the kernels");
static_assert(sizeof(Tri) == 64 && offsetof(Tri, v1) == 16 && offsetof(Tri, v2) == 32 &&
                  offsetof(Tri, cx) == 48,
              "triangles sit in 16-byte slots as the kernels read them");
static_assert(sizeof(Ray) == 64 && offsetof(Ray, D) == 16 && offsetof(Ray, rD) == 32 &&
                  offsetof(Ray, hit) == 48,
              "ray vectors sit in 16-byte slots");

} // namespace BVHImp

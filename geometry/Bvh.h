#pragma once
// Bounding-volume hierarchy over a triangle soup with nearest-hit and
// drop-cutter ray queries on the processor and through OpenCL.

#include "geometry/Aabb.h"
#include "geometry/BvhTypes.h"
#include "geometry/LargePages.h"
#include "geometry/Primitives.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class Mesh;
class Scene;

namespace BVHImp {

struct GpuState;

// One footprint of a drop-cutter query over several (IntersectCPUFootprints):
// its knife map (rows of `width` floats, negative cells outside the tool)
// and the shift (mm) added to each ray's origin before its cells are cast.
struct FootprintLayer
{
    const float* knife = nullptr;
    int width = 0;
    int height = 0;
    glm::vec2 shift{0.0f};
};

class BVH
{
public:
    // Every three consecutive vertices form a triangle; one or two trailing
    // vertices are ignored.
    explicit BVH(const std::vector<glm::vec3>& vertices);
    // Throws std::invalid_argument for an index outside the vertex list.
    BVH(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices);
    // Also releases the OpenCL objects.
    ~BVH();
    BVH(const BVH&) = delete;
    // Over the triangles of scene meshes, in the frame of the scene's
    // current coordinate system; null for an empty list. Defined in the
    // scene-facing target (scene_services), which callers link.
    static std::shared_ptr<BVH> createFrom(Scene* scene, const std::vector<Mesh*>& meshes);
    BVH& operator=(const BVH&) = delete;

    void Build();
    // Recomputes the node boxes after triangle corners moved in place.
    void Refit();

    // Nearest hit with t in (0.0001, 1e30); fills ray.hit.
    bool Intersect(Ray& ray) const;
    // Writes the hit distance only on a hit and only through a non-null pointer.
    bool IntersectCPU(const glm::ray& ray, float* distance) const;
    // Always writes: the hit distance, or -1 on a miss.
    bool IntersectCPUYK(const glm::ray& ray, float* distance) const;
    // One distance or -1 per ray.
    void IntersectCPUArray(const std::vector<glm::ray>& rays, float* distances) const;
    // Drop-cutter query: per ray the height of the tool reference over the
    // surface under the knife map (rows of width_knife floats, negative cells
    // outside the tool), or height_min where nothing lies below.
    void IntersectCPUArray(const std::vector<glm::ray>& rays, const float* knife_map_data,
                           int width_knife, int height_knife, float pixel_step, float height_max,
                           float height_min, float knife_max_center, float* output) const;
    // Per ray the largest of the drop-cutter answers above over the layers
    // (at most 32), each at the ray moved by the layer's shift: the same
    // numbers as one query a layer and their maximum, in one walk whose
    // casts the best height so far cuts short across the layers.
    void IntersectCPUFootprints(const std::vector<glm::ray>& rays,
                                const std::vector<FootprintLayer>& layers, float pixel_step,
                                float height_max, float height_min, float knife_max_center,
                                float* output) const;

    // OpenCL, defined in geometry_gpu, which callers of these link.
    // initGPU uploads the tree once; releaseGPU frees the device
    // objects. Each query returns true when the device computed the results;
    // on any OpenCL failure (or without initGPU) it reports the error on the
    // standard error stream, fills the output with the processor's results
    // and returns false.
    void initGPU();
    void releaseGPU();
    bool hasGPU() const;
    // A width x height grid of vertical rays from height 1e6 over the bounds.
    bool IntersectGPUDepthMap(int width, int height, float* output) const;
    bool IntersectGPUArray(const std::vector<glm::ray>& rays, float* output) const;
    bool IntersectGPUArray(const std::vector<glm::ray>& rays, const float* knife_map_data,
                           int width_knife, int height_knife, float pixel_step, float height_max,
                           float height_min, float knife_max_center, float* output) const;
    bool IntersectGPUFootprints(const std::vector<glm::ray>& rays,
                                const std::vector<FootprintLayer>& layers, float pixel_step,
                                float height_max, float height_min, float knife_max_center,
                                float* output) const;
    // Footprint query in the plane normal to each ray, sampling about one
    // knife cell in ten per direction.
    bool IntersectGPUArrayCylinder(const std::vector<glm::ray>& rays, const float* knife_map_data,
                                   int width_knife, int height_knife, float pixel_step,
                                   float height_max, float height_min, float knife_max_center,
                                   float* output) const;

    uint32_t triangleCount() const { return triCount_; }
    uint32_t nodesUsed() const { return nodesUsed_; }
    const BVHNode* nodes() const { return bvhNode_.get(); }
    const Tri* triangles() const { return tri_.get(); }
    // Corners may be moved in place; call Refit afterwards.
    Tri* triangles() { return tri_.get(); }
    const uint32_t* triangleIndices() const { return triIdx_.data(); }
    // The corners in the order the leaves list them (a leaf's leftFirst
    // indexes them), as the processor walks test them.
    const LeafTri* leafTriangles() const { return leafTri_.get(); }
    // Lower corner of all input vertices in min, their extent in max.
    const glm::AABB& bounds() const { return bounds_; }

private:
    // initGPU installs the release function with the state, so the tree can
    // free device objects without this library linking OpenCL.
    struct GpuDeleter
    {
        GpuDeleter() noexcept : release(nullptr) {}
        explicit GpuDeleter(void (*releaseState)(GpuState*)) noexcept : release(releaseState) {}
        void (*release)(GpuState*);
        void operator()(GpuState* state) const
        {
            if (release)
                release(state);
        }
    };

    // Triangle i has the corners vertices[indices[3i + k]], or
    // vertices[3i + k] without indices.
    void Load(const std::vector<glm::vec3>& vertices, const uint32_t* indices, size_t count);
    // Build over centroids already computed.
    void buildTree();
    // Copies the corners into leafTri_ in the order of triIdx_.
    void gatherLeafTriangles();
    void depthMapCPU(int width, int height, float* output) const;
    void cylinderCPU(const std::vector<glm::ray>& rays, const float* knife, int widthKnife,
                     int heightKnife, float pixelStep, float heightMin, float* output) const;

    std::vector<uint32_t> triIdx_;
    LargeArray<Tri> tri_;         // triCount_ records
    LargeArray<LeafTri> leafTri_; // triCount_ records
    uint32_t triCount_ = 0;
    uint32_t nodesUsed_ = 0;
    LargeArray<BVHNode> bvhNode_;
    std::unique_ptr<GpuState, GpuDeleter> gpu_;
    glm::AABB bounds_;
};

} // namespace BVHImp

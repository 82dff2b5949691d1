#pragma once
// One block of the voxel world: 32 cells per axis over 34 samples, the
// first sample one voxel before the block so neighbours meet without a gap.
// Samples: -1 material (voxels 0 to resolution - 1), +1 cut by the knife,
// 1000 outside the world. An
// inner block holds no samples until the knife first reaches it.

#include "simulation/prototypes/MCVertex.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class PrimitiveBatch;

class MCBlock
{
public:
    static constexpr int kCells = 32;
    static constexpr int kSamples = 34;

    MCBlock();

    void initialize(const glm::ivec3& origin, bool border, glm::ivec3 resolution);
    // Box in voxel units.
    void carve(const glm::AABB& box);
    void generateGeometry();
    void draw(PrimitiveBatch& batch) const;

    bool hasSamples() const { return samples != nullptr; }
    float sample(int i, int j, int k) const
    {
        return samples[(std::size_t(k) * kSamples + j) * kSamples + i];
    }

    glm::vec3 colour{0.0f, 0.5f, 0.0f};
    std::vector<MCVertex> vertices;
    std::vector<std::int32_t> indices;
    bool highlighted = true;
    glm::ivec3 origin{0};
    glm::ivec3 sampleDims{kSamples};
    std::unique_ptr<float[]> samples;
};

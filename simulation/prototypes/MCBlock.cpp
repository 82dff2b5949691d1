/*
 * Holds one block's voxel samples and the surface mesh extracted from them. initialize fills the
 * samples of a border block at once, while an inner block waits for its first carve. Both end in
 * generateGeometry, which rebuilds the whole mesh, and draw replays that mesh into a batch. Every
 * loop maps sample (i, j, k) to voxel origin + (i, j, k) - 1, and draw must apply the same shift.
 */
#include "simulation/prototypes/MCBlock.h"

#include "simulation/prototypes/MarchingCubes.h"
#include "simulation/prototypes/PrimitiveBatch.h"

#include <cstdlib>

namespace {

constexpr std::size_t kSampleCount =
    std::size_t(MCBlock::kSamples) * MCBlock::kSamples * MCBlock::kSamples;

float randomChannel()
{
    return static_cast<float>(std::rand() / 2147483648.0);
}

} // namespace

MCBlock::MCBlock()
{
    colour.x = randomChannel();
    colour.z = randomChannel();
}

void MCBlock::initialize(const glm::ivec3& o, bool border, glm::ivec3 resolution)
{
    // Dropping the samples first discards earlier cuts when a block is initialized again.
    samples.reset();
    origin = o;
    if (!border)
        return;
    highlighted = false;
    samples.reset(new float[kSampleCount]);
    for (int k = 0; k < kSamples; ++k)
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) {
                // Material below the resolution only: a world whose size is a
                // whole number of blocks would otherwise end in material on its
                // last sample and leave its far faces open.
                const glm::ivec3 w = origin + glm::ivec3(i, j, k) - 1;
                const bool inside = w.x >= 0 && w.x < resolution.x && w.y >= 0 &&
                                    w.y < resolution.y && w.z >= 0 && w.z < resolution.z;
                // x runs fastest, then y, then z; sample() and the strides in generateGeometry
                // rely on this order.
                samples[(std::size_t(k) * kSamples + j) * kSamples + i] = inside ? -1.0f : 1000.0f;
            }
    generateGeometry();
}

void MCBlock::carve(const glm::AABB& box)
{
    // An inner block reached for the first time starts as solid material, which is what its
    // missing samples stood for.
    if (!samples) {
        samples.reset(new float[kSampleCount]);
        for (std::size_t s = 0; s < kSampleCount; ++s)
            samples[s] = -1.0f;
    }
    for (int k = 0; k < kSamples; ++k)
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i)
                if (box.contain(glm::vec3(origin + glm::ivec3(i, j, k) - 1)))
                    samples[(std::size_t(k) * kSamples + j) * kSamples + i] = 1.0f;
    generateGeometry();
}

void MCBlock::generateGeometry()
{
    if (!samples) {
        vertices.clear();
        indices.clear();
        return;
    }
    mc::SampleGrid grid;
    grid.samples = samples.get();
    // 34 samples have 33 gaps between them, so there is one cell fewer than samples on each axis.
    grid.cells = sampleDims - 1;
    grid.strideY = sampleDims.x;
    grid.strideZ = long(sampleDims.x) * sampleDims.y;
    mc::extractSurface(grid, vertices, indices);
}

void MCBlock::draw(PrimitiveBatch& batch) const
{
    batch.setColour(highlighted ? glm::vec3(0, 0, 1) : colour);
    batch.pushMatrix();
    // Sample 0 lies one voxel before the block's origin, hence the -1.
    batch.translate(glm::vec3(origin - 1));
    batch.begin(PrimitiveBatch::Mode::Triangles);
    for (std::int32_t i : indices) {
        batch.setNormal(vertices[i].normal);
        batch.vertex(vertices[i].position);
    }
    batch.end();
    batch.popMatrix();
}

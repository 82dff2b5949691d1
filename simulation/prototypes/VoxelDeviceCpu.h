/*
 * Declares the device that keeps cells, pool, tool and spheres in host memory. Changes build up
 * from call to call in these members until upload replaces them.
 */
#pragma once
// The voxel kernels on the processor, through their twins.

#include "simulation/prototypes/VoxelDevice.h"

namespace voxel {

class VoxelDeviceCpu : public VoxelDevice
{
public:
    // The host budget for one buffer: a stock above it is refused.
    static constexpr std::uint64_t kMaxAllocation = 1ull << 30;

    std::string name() const override { return "processor"; }
    // For cells of 32 bytes this limit is 33554432 cells; the caller has to compare, as upload
    // does not.
    std::uint64_t maxAllocation() const override { return kMaxAllocation; }
    bool upload(const VoxelBuffers& buffers) override;
    bool writeTool(const HostToolModel& t) override;
    bool intersection(float scale) override;
    bool intersectionMultiple(float scale, const std::vector<ToolModel>& tools) override;
    bool assemble() override;
    int generateSpheres(bool coarse, float scale) override;
    bool depthImage(const float matrix[16], int sphereCount, int width, int height,
                    std::vector<float>& out) override;
    void release() override;
    // Returns a copy, so later cuts do not alter what the caller holds.
    std::vector<Cell> readCells() override { return cells; }
    std::vector<MapCellPool> readPool() override { return pool; }
    int readPoolCount() override { return poolCount; }
    std::vector<Sphere> readSpheres(int count) override;

private:
    std::vector<Cell> cells;
    HostToolModel tool{};
    std::vector<MapCellPool> pool;
    // Belongs to pool: both are set by upload and reset by release.
    int poolCount = 0;
    std::vector<Sphere> spheres;
};

} // namespace voxel

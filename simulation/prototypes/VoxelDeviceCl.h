#pragma once
// The voxel kernels on an OpenCL device: the default device of a platform
// chosen by index, one context, one in-order queue and one program built
// from the three source pieces. Every status is checked; a failed step is
// printed and the device is not made.

#include "simulation/prototypes/VoxelDevice.h"

#include <memory>

namespace voxel {

class VoxelDeviceCl : public VoxelDevice
{
public:
    // Null after printing why (no platform, a bad index, a failed step or
    // build, a missing kernel).
    static std::unique_ptr<VoxelDeviceCl> create(int platformIndex);
    ~VoxelDeviceCl() override;

    std::string name() const override;
    std::uint64_t maxAllocation() const override;
    bool upload(const VoxelBuffers& buffers) override;
    bool writeTool(const HostToolModel& t) override;
    bool intersection(float scale) override;
    bool intersectionMultiple(float scale, const std::vector<ToolModel>& tools) override;
    bool assemble() override;
    int generateSpheres(bool coarse, float scale) override;
    bool depthImage(const float matrix[16], int sphereCount, int width, int height,
                    std::vector<float>& out) override;
    void release() override;
    std::vector<Cell> readCells() override;
    std::vector<MapCellPool> readPool() override;
    int readPoolCount() override;
    std::vector<Sphere> readSpheres(int count) override;

    struct State;

private:
    explicit VoxelDeviceCl(std::unique_ptr<State> s);
    std::unique_ptr<State> state;
};

} // namespace voxel

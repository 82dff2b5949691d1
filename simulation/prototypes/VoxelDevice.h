#pragma once
// Where the voxel kernels run: an OpenCL device or the processor twins.
// Each holds its own copy of the buffers, filled once by upload; the host
// arrays are not updated behind the caller's back.

#include "simulation/prototypes/VoxelFormats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace voxel {

struct VoxelBuffers
{
    const std::vector<Cell>* cells = nullptr;
    const HostToolModel* tool = nullptr;
    const std::vector<MapCellPool>* pool = nullptr;
    int poolTop = 0;
    int sphereCapacity = 0;
    int sphereCount = 0;
    int depthWidth = 0;
    int depthHeight = 0;
};

class VoxelDevice
{
public:
    virtual ~VoxelDevice() = default;

    virtual std::string name() const = 0;
    // The largest single buffer the device takes, in bytes.
    virtual std::uint64_t maxAllocation() const = 0;

    virtual bool upload(const VoxelBuffers& buffers) = 0;
    virtual bool writeTool(const HostToolModel& tool) = 0;
    virtual bool intersection(float scale) = 0;
    virtual bool intersectionMultiple(float scale, const std::vector<ToolModel>& tools) = 0;
    virtual bool assemble() = 0;
    // The raw sphere count the kernel reached (it may pass the capacity).
    virtual int generateSpheres(bool coarse, float scale) = 0;
    virtual bool depthImage(const float matrix[16], int sphereCount, int width, int height,
                            std::vector<float>& out) = 0;
    virtual void release() = 0;

    // Read-back, for the tests and the drawing of a driver.
    virtual std::vector<Cell> readCells() = 0;
    virtual std::vector<MapCellPool> readPool() = 0;
    virtual int readPoolCount() = 0;
    virtual std::vector<Sphere> readSpheres(int count) = 0;
};

} // namespace voxel

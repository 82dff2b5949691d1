/*
 * Performs the pipeline steps by passing its own vectors to processor functions that change them
 * in place. upload must come first, and each step has finished when it returns, so the read-backs
 * need no waiting.
 */
#include "simulation/prototypes/VoxelDeviceCpu.h"

#include "simulation/prototypes/VoxelKernelsCpu.h"

#include <algorithm>

namespace voxel {

// The depth size is not used, because depthImage sizes its output on every call. The sphere
// capacity must not be negative.
bool VoxelDeviceCpu::upload(const VoxelBuffers& b)
{
    cells = *b.cells;
    tool = *b.tool;
    pool = *b.pool;
    poolCount = b.poolTop;
    spheres.assign(static_cast<std::size_t>(b.sphereCapacity), Sphere{});
    return true;
}

bool VoxelDeviceCpu::writeTool(const HostToolModel& t)
{
    tool = t;
    return true;
}

bool VoxelDeviceCpu::intersection(float scale)
{
    // The pool goes in as entries, capacity and the address of poolCount, so the counter can be
    // updated along with the entries.
    cellIntersection(cells, scale, tool.model,
                     {pool.data(), static_cast<int>(pool.size()), &poolCount});
    return true;
}

bool VoxelDeviceCpu::intersectionMultiple(float scale, const std::vector<ToolModel>& tools)
{
    cellIntersectionMultiple(cells, scale, tools.data(), static_cast<int>(tools.size()),
                             {pool.data(), static_cast<int>(pool.size()), &poolCount});
    return true;
}

bool VoxelDeviceCpu::assemble()
{
    assembleSubcell(cells, {pool.data(), static_cast<int>(pool.size()), &poolCount});
    return true;
}

int VoxelDeviceCpu::generateSpheres(bool coarse, float scale)
{
    int count = 0;
    // The qualifier is needed because the member of the same name hides the free function.
    voxel::generateSpheres(coarse, cells, pool.data(), scale, spheres.data(),
                           static_cast<int>(spheres.size()), count);
    return count;
}

bool VoxelDeviceCpu::depthImage(const float matrix[16], int sphereCount, int width, int height,
                                std::vector<float>& out)
{
    out.assign(static_cast<std::size_t>(width) * height, 0.0f);
    clearScreen(out);
    sphereToDepth(matrix, spheres.data(), static_cast<unsigned>(std::max(sphereCount, 0)), out,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    return true;
}

// The tool and spheres stay, so depthImage still works. The pool count then reads 0, where the
// OpenCL device reports -1.
void VoxelDeviceCpu::release()
{
    cells.clear();
    pool.clear();
    poolCount = 0;
}

std::vector<Sphere> VoxelDeviceCpu::readSpheres(int count)
{
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(spheres.size())));
    return std::vector<Sphere>(spheres.begin(), spheres.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace voxel

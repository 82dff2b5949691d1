/*
 * Drives a voxel device through cutting, compaction of the subcell pool and sphere generation.
 * setData must come first, since it uploads the buffers and stores the tool that the cutting calls
 * need; without a tool they return early. run does a full pass at once, and after a coarse one
 * update counts calls until it repeats the pass in fine form. A CPU device stands in when no other
 * is available.
 */
#include "simulation/prototypes/OCLPipeline.h"

#include "simulation/prototypes/ToolFrame.h"
#include "simulation/prototypes/VoxelDeviceCl.h"
#include "simulation/prototypes/VoxelDeviceCpu.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace voxel {

OCLPipeline::OCLPipeline(int platformIndex)
{
    dev = VoxelDeviceCl::create(platformIndex);
    // Recorded before the fallback, so it stays false when the CPU device is substituted.
    deviceMade = dev != nullptr;
    if (!dev)
        dev = std::make_unique<VoxelDeviceCpu>();
}

OCLPipeline::OCLPipeline(std::unique_ptr<VoxelDevice> device) : dev(std::move(device))
{
    deviceMade = dev != nullptr;
    if (!dev)
        dev = std::make_unique<VoxelDeviceCpu>();
}

OCLPipeline::~OCLPipeline() = default;

void OCLPipeline::setData(std::vector<Cell>& cells, HostToolModel* toolModel, SubCellPool* pool,
                          int, Sphere* spheres, int*, int capacity)
{
    // The tool is kept as a bare pointer and read again on later cuts, so it must outlive them.
    // The pool is dereferenced unchecked and must not be null.
    tool = toolModel;
    hostSpheres = spheres;
    cellCount = static_cast<int>(cells.size());
    poolCapacity = pool->capacity();
    sphereCapacity = capacity;
    VoxelBuffers b;
    b.cells = &cells;
    b.tool = toolModel;
    b.pool = &pool->entries;
    b.poolTop = pool->top;
    b.sphereCapacity = capacity;
    b.sphereCount = sphereCount;
    b.depthWidth = width;
    b.depthHeight = height;
    dev->upload(b);
}

void OCLPipeline::exe_intersection()
{
    if (!tool)
        return;
    dev->writeTool(*tool);
    dev->intersection(scale);
    ++intersectionRuns;
}

void OCLPipeline::exe_intersection_multiple(const std::vector<glm::vec3>& positions)
{
    if (!tool)
        return;
    std::vector<ToolModel> tools;
    tools.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        // Each position gets its own copy, leaving the shared tool's frame as it was;
        // exe_multiple_positions moves the shared tool instead.
        ToolModel t = tool->model;
        toolFrameFromDirection(t, p, glm::vec3(0, 0, 1));
        tools.push_back(t);
    }
    dev->intersectionMultiple(scale, tools);
    ++intersectionRuns;
}

void OCLPipeline::exe_assemble_subcell()
{
    dev->assemble();
    ++compactionRuns;
}

void OCLPipeline::exe_generate_spheres(bool coarse)
{
    // Capped so that the stored count never exceeds the sphere capacity given to setData.
    sphereCount = std::min(dev->generateSpheres(coarse, scale), sphereCapacity);
}

void OCLPipeline::applyCompactionCadence()
{
    // At 10 the counter drops back to 1, so from then on each tenth call compacts.
    const int old = cadenceCounter++;
    if (old >= 10) {
        cadenceCounter = old - 9;
        exe_assemble_subcell();
    }
}

void OCLPipeline::run(bool coarse)
{
    exe_intersection();
    applyCompactionCadence();
    exe_generate_spheres(coarse);
    // Zero starts the countdown to the fine pass, and a further coarse run restarts it; -1 means
    // nothing is due.
    pending = coarse ? 0 : -1;
}

void OCLPipeline::update()
{
    if (pending == -1)
        return;
    // Eleven calls, with old from 0 to 10, only count; the twelfth sees 11 and does the fine pass.
    const int old = pending++;
    if (old < 11)
        return;
    exe_intersection();
    applyCompactionCadence();
    exe_generate_spheres(false);
    pending = -1;
}

void OCLPipeline::exe_multiple_positions(const std::vector<glm::vec3>& positions)
{
    if (!tool)
        return;
    for (const glm::vec3& p : positions) {
        toolFrameFromDirection(tool->model, p, glm::vec3(0, 0, 1));
        exe_intersection();
    }
}

void OCLPipeline::exe_multiple_positionsdir(const std::vector<glm::vec3>& list)
{
    if (!tool)
        return;
    // The list alternates position and direction. Testing k + 1 skips an unpaired last entry and
    // copes with an empty list; a direction must not be zero, as it is normalised.
    for (std::size_t k = 0; k + 1 < list.size(); k += 2) {
        toolFrameFromDirection(tool->model, list[k], glm::normalize(list[k + 1]));
        exe_intersection();
    }
}

void OCLPipeline::exe_multiple_positionsdir_once(const std::vector<glm::vec3>& list)
{
    exe_multiple_positionsdir(list);
}

void OCLPipeline::exe_sphere_to_depthmap(const glm::mat4& matrix, DepthMap* map)
{
    if (!map)
        return;
    // The size is remembered because the next setData passes it on with the buffers.
    if (map->width != width || map->height != height) {
        width = map->width;
        height = map->height;
    }
    const float* m = &matrix[0][0];
    dev->depthImage(m, sphereCount, width, height, map->image);
}

void OCLPipeline::clear()
{
    dev->release();
}

} // namespace voxel

#pragma once
// The host side of the voxel kernels: binds the stock's buffers, runs the
// cut, the compaction cadence and the surface points on an OpenCL device,
// or on the processor twins when no device is made ("No OpenCL platforms
// found." and the like are printed first).

#include "simulation/prototypes/DepthMap.h"
#include "simulation/prototypes/SubCellPool.h"
#include "simulation/prototypes/VoxelDevice.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace voxel {

class OCLPipeline
{
public:
    explicit OCLPipeline(int platformIndex);
    // For tests: a given device (null: the processor twins).
    explicit OCLPipeline(std::unique_ptr<VoxelDevice> device);
    ~OCLPipeline();

    bool onDevice() const { return deviceMade; }
    VoxelDevice& device() { return *dev; }

    void setData(std::vector<Cell>& cells, HostToolModel* tool, SubCellPool* pool, int unused,
                 Sphere* spheres, int* unusedCount, int sphereCapacity);

    void run(bool coarse);
    void update();
    void exe_intersection();
    // Cuts the current tool at each position (axis up) in one launch.
    void exe_intersection_multiple(const std::vector<glm::vec3>& positions);
    void exe_assemble_subcell();
    void exe_generate_spheres(bool coarse);
    void exe_multiple_positions(const std::vector<glm::vec3>& positions);
    void exe_multiple_positionsdir(const std::vector<glm::vec3>& list);
    void exe_multiple_positionsdir_once(const std::vector<glm::vec3>& list);
    void exe_sphere_to_depthmap(const glm::mat4& matrix, DepthMap* map);
    void clear();
    void out_intersection() {}

    // The compaction cadence: every 10th application from the 11th on.
    void applyCompactionCadence();

    float scale = 1.0f;
    int width = 1000;
    int height = 1000;
    int sphereCount = 0;
    int pending = 0;
    int cellCount = 0;
    int poolCapacity = 0;
    int sphereCapacity = 0;
    int cadenceCounter = 0;
    int intersectionRuns = 0;
    int compactionRuns = 0;

private:
    std::unique_ptr<VoxelDevice> dev;
    bool deviceMade = false;
    HostToolModel* tool = nullptr;
    Sphere* hostSpheres = nullptr;
};

} // namespace voxel

#pragma once
// Processor twins of the voxel kernels: the same steps in the same order, one
// call per launch. They are the path without OpenCL and the tests' oracle.
// Where the device runs cells in parallel, the twin runs them in index order;
// brick indices then differ from the device's, brick contents do not.

#include "simulation/prototypes/VoxelFormats.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace voxel {

// 0 inside the ball or the shank, 1 outside.
int intersectPoint(const ToolModel& tool, const glm::vec3& p);
// The same with the tool shrunk by 1.0: 0 when p lies deep inside.
int intersectPointSafe(const ToolModel& tool, const glm::vec3& p);
// A voxel box: 1 untouched, 0 wholly inside, 2 partly.
int intersectBox(const ToolModel& tool, const glm::vec3& minpt, const glm::vec3& maxpt);
// A cell box against the tool's world box: 2 overlapping (touching counts), 1 apart.
int intersectToolBoxAndCellBox(const ToolModel& tool, const glm::vec3& minpt,
                               const glm::vec3& maxpt);
// One brick against the tool; cellmin and cellmax in world units.
void subcellIntersect(const ToolModel& tool, MapCellPool& entry, const glm::vec3& cellmin,
                      float scale);

struct PoolView
{
    MapCellPool* entries;
    int capacity;
    int* used; // entries in use
};

void cellIntersection(std::vector<Cell>& cells, float scale, const ToolModel& tool, PoolView pool);
void cellIntersectionMultiple(std::vector<Cell>& cells, float scale, const ToolModel* tools,
                              int toolCount, PoolView pool);
// Appends surface points; count may pass maxN, nothing is written there.
void generateSpheres(bool coarse, const std::vector<Cell>& cells, const MapCellPool* pool,
                     float scale, Sphere* spheres, int maxN, int& count);
void assembleSubcell(std::vector<Cell>& cells, PoolView pool);
void clearScreen(std::vector<float>& image);
// mat is column-major; keeps the nearest depth per pixel.
void sphereToDepth(const float mat[16], const Sphere* spheres, unsigned count,
                   std::vector<float>& depth, unsigned width, unsigned height);
void smoothImage(const std::vector<float>& input, std::vector<float>& output, int width, int height,
                 int radius);

} // namespace voxel

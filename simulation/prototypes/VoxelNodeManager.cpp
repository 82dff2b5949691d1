/*
 * Plays a tool path through a voxel stock and shows the tool in the scene. initialize must succeed
 * before any cutting happens; it builds the stock and hands its arrays to the pipeline. The
 * setPreviewPath methods then store positions and directions, and each nextStep call takes one
 * position, updates the shared tool model, moves the tool meshes and launches a cut. Surface
 * points are refreshed only after a batch of cuts, not on every step.
 */
#include "simulation/prototypes/VoxelNodeManager.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "simulation/prototypes/ToolFrame.h"
#include "simulation/prototypes/VoxelDeviceCpu.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <iostream>

namespace voxel {

namespace {

// Number of recorded cuts between two refreshes of the surface points.
constexpr int kBatchSize = 50;
// Path points closer than this to the one being cut are passed over.
constexpr float kMinStep = 0.2f;

} // namespace

VoxelNodeManager::VoxelNodeManager(VoxelContext c) : context(std::move(c))
{
}

VoxelNodeManager::~VoxelNodeManager() = default;

bool VoxelNodeManager::initialize(int sizeX, int sizeY, int sizeZ, int platformIndex, float scale)
{
    // A second call returns false without touching the existing stock or the error text.
    if (initialised)
        return false;
    const VoxelCounts counts = countsForVoxels(sizeX, sizeY, sizeZ);
    // Checked here so that a bad size is reported through error and the return value; the
    // VoxelNode constructor would throw for the same input.
    if (counts.nx < 1 || counts.ny < 1 || counts.nz < 1) {
        error = "The voxel stock needs at least one voxel on every axis.";
        std::cerr << error << std::endl;
        return false;
    }
    // The pipeline is made first because the size check needs its device limit. It stays in a
    // local variable until then, so a refused stock leaves the members unset.
    std::unique_ptr<OCLPipeline> pipe = context.makePipeline
                                            ? context.makePipeline(platformIndex)
                                            : std::make_unique<OCLPipeline>(platformIndex);
    // The sphere array is the largest buffer: (nx ny + nx nz + ny nz) 4096
    // points of 16 bytes. Refuse a stock whose buffers the device cannot
    // hold, or the host budget (the processor keeps the same arrays).
    const std::uint64_t limit =
        std::min<std::uint64_t>(pipe->device().maxAllocation(), VoxelDeviceCpu::kMaxAllocation);
    // Computed in 64 bits, since a grid of 100 cells per edge already needs 30000 * 4096 * 16 =
    // 1966080000 bytes.
    const std::uint64_t sphereBytes =
        static_cast<std::uint64_t>(counts.sphereCapacity()) * sizeof(Sphere);
    const std::uint64_t cellBytes = static_cast<std::uint64_t>(counts.cells()) * sizeof(Cell);
    const std::uint64_t poolBytes =
        static_cast<std::uint64_t>(counts.poolCapacity()) * sizeof(MapCellPool);
    // Each buffer is held against the limit on its own; their sum is not checked.
    if (sphereBytes > limit || cellBytes > limit || poolBytes > limit) {
        error = "Voxel stock is too large: " + std::to_string(counts.sphereCapacity()) +
                " surface points";
        std::cerr << error << std::endl;
        return false;
    }
    initialised = true;
    error.clear();
    voxelNode = std::make_unique<VoxelNode>(sizeX, sizeY, sizeZ);
    voxelNode->tool = std::make_unique<HostToolModel>();
    ToolModel& tool = voxelNode->tool->model;
    // A stand-by tool, upright at -100 on every axis. The grid starts at 0, so a cut launched
    // before the first path position meets no cell.
    tool.radius = 1.0f;
    tool.height = 10.0f;
    toolFrameFromDirection(tool, glm::vec3(-100.0f), glm::vec3(0, 0, 1));
    oclPipeline = std::move(pipe);
    oclPipeline->scale = scale;
    // The pipeline gets the node's own tool object. nextStep edits that model in place and then
    // launches the cut without passing it again.
    oclPipeline->setData(voxelNode->cells, voxelNode->tool.get(), voxelNode->pool.get(),
                         voxelNode->pool->capacity(), voxelNode->spheres.data(), nullptr,
                         voxelNode->sphereCapacity);
    visible = true;
    return true;
}

void VoxelNodeManager::setVisible(bool v)
{
    // The flag is stored even without a scene, where there are no meshes to switch.
    visible = v;
    if (!context.scene)
        return;
    Mesh* ball = context.scene->getMeshByName("voxel_tool");
    Mesh* shank = context.scene->getMeshByName("voxel_tool_cylinder");
    if (ball)
        ball->show(v);
    if (ball && shank)
        shank->show(v);
}

void VoxelNodeManager::setToolPosition(const glm::vec3& p)
{
    if (!context.scene || !voxelNode)
        return;
    Scene& scene = *context.scene;
    // p is the tool tip, so the ball's centre is one radius higher. The lift follows world z
    // whatever the tool direction, and displayOffset shifts only the meshes, not the cut.
    const float r = voxelNode->tool->model.radius;
    const float h = voxelNode->tool->model.height;
    const glm::vec3 c = p + displayOffset + glm::vec3(0.0f, 0.0f, r);
    const glm::vec3 shankAt(c.x, c.y, c.z + 0.5f * r);
    // The meshes are looked up by name and made on the first call. Later calls only move them, so
    // a changed radius or height does not reach the display.
    if (Mesh* ball = scene.getMeshByName("voxel_tool")) {
        ball->setPosLocal(c);
        if (Mesh* shank = scene.getMeshByName("voxel_tool_cylinder"))
            shank->setPosLocal(shankAt);
        return;
    }
    // The drawn radius and shank length are capped at 1.0; the cut still uses the full tool.
    const float shown = std::min(r, 1.0f);
    Mesh* ball = scene.addMeshSphere(c, shown, 64, 64);
    ball->name = "voxel_tool";
    scene.addNoSave(ball);
    Mesh* shank = scene.addMeshCylinder(shankAt, shown, shown, std::min(h, 1.0f), 36, 1.0f);
    shank->name = "voxel_tool_cylinder";
    scene.addNoSave(shank);
}

void VoxelNodeManager::setPreviewPath(const std::vector<PathVertex>& path)
{
    // An empty path is ignored and the previous one stays in place.
    if (path.empty())
        return;
    // Raises the path by the height of the grid box, or by nothing when no gridBox callback is
    // set.
    const float lift = context.gridBox ? context.gridBox().getDiagonal().z : 0.0f;
    pathPoints.clear();
    for (const PathVertex& v : path)
        pathPoints.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y),
                                static_cast<float>(v.z) + lift);
}

void VoxelNodeManager::setPreviewPath4axis(const std::vector<PathVertex>& path,
                                           const std::vector<glm::vec3>& directions)
{
    if (path.empty())
        return;
    setPreviewPath(path);
    // The list may be shorter than the path; nextStep uses an upright tool for positions without a
    // direction.
    pathDirections = directions;
}

void VoxelNodeManager::nextStep()
{
    if (!playing)
        return;
    const int n = static_cast<int>(pathPoints.size());
    const int i = stepIndex;
    // With 5 points, steps start from index 0, 1 and 2, and index 3 ends playback and rewinds. A
    // path of fewer than three points stops at once. The test also keeps the index read below
    // within the path.
    if (i + 2 >= n) {
        playing = false;
        stepIndex = 0;
        return;
    }
    stepIndex = i + 1;
    const glm::vec3 p = pathPoints[stepIndex];
    const glm::vec3 dir = static_cast<int>(pathDirections.size()) > stepIndex
                              ? pathDirections[stepIndex]
                              : glm::vec3(0, 0, 1);
    // p is already taken, so the skip affects only where the next step starts. Distances are
    // measured from p: with points at 1.0, 1.1, 1.15 and 1.5 the index moves on to 1.15 and the
    // next step cuts at 1.5. Slow movement therefore adds up instead of being dropped.
    while (stepIndex + 1 < n && glm::length(pathPoints[stepIndex + 1] - p) < kMinStep)
        ++stepIndex;
    // Placed after the index has moved, so playback runs to its end even without a stock.
    if (!voxelNode || !oclPipeline)
        return;
    ToolModel& tool = voxelNode->tool->model;
    toolFrameFromDirection(tool, p, dir);
    setToolPosition(p);
    if (static_cast<int>(recentPositions.size()) < kBatchSize) {
        recentPositions.push_back(p);
        // The frame has to be set before the launch, since exe_intersection takes no tool
        // argument.
        toolFrameFromDirection(tool, p, glm::normalize(dir));
        oclPipeline->exe_intersection();
    } else {
        // Reached when 50 positions are recorded. This 51st position is cut as well, then the
        // pipeline's compaction step and the surface points follow, so the points include this
        // cut. Clearing the list starts the next round of 50.
        oclPipeline->exe_intersection();
        oclPipeline->applyCompactionCadence();
        oclPipeline->exe_generate_spheres(true);
        oclPipeline->pending = 0;
        recentPositions.clear();
    }
}

} // namespace voxel

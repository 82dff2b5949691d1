#pragma once
// The voxel stock prototype as the workspace owns it: empty until
// initialize builds the stock and the pipeline once, then a tool stepped
// along a path (by a driver that nothing in the program is yet) and shown as
// two meshes in the scene. The owner passes what it needs of the workspace.

#include "simulation/prototypes/OCLPipeline.h"
#include "simulation/prototypes/VoxelNode.h"

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene;
struct PathVertex;

namespace voxel {

struct VoxelContext
{
    // The stock box, for the path's height; the default is empty.
    std::function<glm::AABB()> gridBox;
    // Where the tool meshes go; none without a scene.
    Scene* scene = nullptr;
    // Makes the pipeline; the default tries OpenCL on the platform index.
    std::function<std::unique_ptr<OCLPipeline>(int)> makePipeline;
};

class VoxelNodeManager
{
public:
    explicit VoxelNodeManager(VoxelContext context = {});
    ~VoxelNodeManager();

    // Sizes in voxels. False when already initialised or when the stock is
    // too large for the device (lastError says so; nothing changes).
    bool initialize(int sizeX, int sizeY, int sizeZ, int platformIndex, float scale);
    void setVisible(bool v);
    void setToolPosition(const glm::vec3& p);
    void setPreviewPath(const std::vector<PathVertex>& path);
    void setPreviewPath4axis(const std::vector<PathVertex>& path,
                             const std::vector<glm::vec3>& directions);
    void nextStep();

    VoxelNode* node() { return voxelNode.get(); }
    OCLPipeline* pipeline() { return oclPipeline.get(); }
    bool isInitialised() const { return initialised; }
    const std::string& lastError() const { return error; }

    bool visible = false;
    glm::vec3 displayOffset{0.0f};
    std::vector<glm::vec3> pathPoints;
    std::vector<glm::vec3> pathDirections;
    int stepIndex = 0;
    bool playing = false;

private:
    VoxelContext context;
    std::unique_ptr<VoxelNode> voxelNode;
    std::unique_ptr<OCLPipeline> oclPipeline;
    bool initialised = false;
    std::string error;
    std::vector<glm::vec3> recentPositions;
};

} // namespace voxel

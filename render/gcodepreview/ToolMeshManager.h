#pragma once
// The preview's cutters: one solid per tool number, the pose of the tool
// at the display position, and a visibility flag. Owns its meshes and
// releases them when it clears, when a build fails, and when a later mesh
// takes the same number.

#include "render/gcodepreview/ToolMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>

class CNC;
namespace cutsim {
class CNC;
}

namespace Controller {

// The colour of a tool number: hues 137.5 degrees apart.
glm::vec3 toolColorFor(std::int32_t number);

class ToolMeshManager
{
public:
    struct Pose
    {
        glm::vec3 position{0.0f};
        // Degrees about X.
        float angle = 0.0f;
    };

    ToolMeshManager() = default;
    ToolMeshManager(const ToolMeshManager&) = delete;
    ToolMeshManager& operator=(const ToolMeshManager&) = delete;
    ~ToolMeshManager();

    void clear();
    void createFromParsedCNC(const cutsim::CNC& program);
    void createFromCNC(const CNC& program);
    void drawAll(const glm::mat4& view, const glm::mat4& projection);
    void drawTool(int toolNumber, const glm::mat4& view, const glm::mat4& projection,
                  const glm::vec3& position, float angleDegrees);
    void setToolPosition(int toolNumber, const glm::vec3& position, float angleDegrees);
    void clearToolPositions() { poses.clear(); }
    void releaseGL();

    const std::map<std::int32_t, std::unique_ptr<ToolMesh>>& meshTable() const { return meshes; }
    const std::map<std::int32_t, Pose>& poseTable() const { return poses; }

    bool visible = true;

private:
    void store(std::int32_t number, std::unique_ptr<ToolMesh> mesh);

    std::map<std::int32_t, std::unique_ptr<ToolMesh>> meshes;
    std::map<std::int32_t, Pose> poses;
};

} // namespace Controller

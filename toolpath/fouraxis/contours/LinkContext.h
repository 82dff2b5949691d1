#pragma once
// What the link checks and the link planner of one layer connection see:
// the layer being connected, the collision model and tool (both optional),
// the layer's obstacle contours, and the steps and frame derived once per
// call. Lives for one connection call on one thread.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace FourAxisContours {

struct LinkContext
{
    MdsLayer* layer = nullptr; // path and link counters are written here
    std::shared_ptr<const ToolCollision::Mesh> mesh;
    const ToolGeometry* tool = nullptr;
    bool fast = false;
    bool contourChecks = false;
    bool forceDetour = false;
    const std::vector<std::vector<glm::vec3>>* obstacleContours = nullptr;
    std::vector<std::vector<glm::vec2>> contours2D; // obstacles of >= 3 points, (u·p, v·p)
    glm::vec3 u{1.0f, 0.0f, 0.0f};
    glm::vec3 v{0.0f, 1.0f, 0.0f};
    glm::vec3 layerNormal{0.0f, 0.0f, 1.0f};
    glm::vec3 axisPoint{0.0f};
    glm::vec3 axisDirection{0.0f, 0.0f, 1.0f};
    float toolLength = 0.0f;
    float linkStep = 0.05f;
    float legStep = 1.0f;
    float shortLength = 1.0f;
    float safeRadius = 0.0f;
    glm::mat3 rotation{1.0f}; // planning point = rotation * q + translation
    glm::vec3 translation{0.0f};

    bool hasModel() const { return mesh != nullptr && tool != nullptr; }
};

// A path pose in the planning frame, in double precision; the direction is
// rotated, not normalised.
ToolCollision::Pose PlanningPoseOf(const LinkContext& context, const PipelinePose& pose);

// A planning pose back in path coordinates, its direction normalised; the
// flags and every other field are zero.
PipelinePose PathPoseOf(const LinkContext& context, const ToolCollision::Pose& pose);

// Appends the pose to the layer's path unless the path already ends at the
// same position and tool direction (each squared difference at most 1e-12).
void AppendPathPose(MdsLayer& layer, const PipelinePose& pose);

// max(1, ceil(x)) as a count of interpolation steps: 1 for a value that is
// not a number, at most ten million (a move that long is no link).
std::int64_t LinkStepCount(float x);

} // namespace FourAxisContours

/*
 * Converts poses between path coordinates and the planning frame, grows a layer's path without
 * repeated poses, and turns a ratio of lengths or angles into a bounded step count.
 */
#include "toolpath/fouraxis/contours/LinkContext.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {

ToolCollision::Pose PlanningPoseOf(const LinkContext& context, const PipelinePose& pose)
{
    ToolCollision::Pose planning;
    planning.position = glm::dvec3(context.rotation * pose.position + context.translation);
    planning.direction = glm::dvec3(context.rotation * pose.toolDirection);
    return planning;
}

PipelinePose PathPoseOf(const LinkContext& context, const ToolCollision::Pose& pose)
{
    // The transpose undoes the rotation only while the matrix is orthonormal.
    const glm::mat3 back = glm::transpose(context.rotation);
    PipelinePose path;
    path.position = back * (glm::vec3(pose.position) - context.translation);
    path.toolDirection = glm::normalize(back * glm::vec3(pose.direction));
    return path;
}

void AppendPathPose(MdsLayer& layer, const PipelinePose& pose)
{
    if (!layer.path.empty()) {
        const PipelinePose& last = layer.path.back();
        const glm::vec3 dp = last.position - pose.position;
        const glm::vec3 dd = last.toolDirection - pose.toolDirection;
        // The squared limit of 1e-12 stands for a distance of 1e-6.
        if (glm::dot(dp, dp) <= 1e-12f && glm::dot(dd, dd) <= 1e-12f)
            return;
    }
    layer.path.push_back(pose);
}

std::int64_t LinkStepCount(float x)
{
    // Negated so that a NaN also gives one step.
    if (!(x > 1.0f))
        return 1;
    // Capped before the cast, so even infinity becomes a valid integer.
    return std::int64_t(std::min(std::ceil(x), 1e7f));
}

} // namespace FourAxisContours

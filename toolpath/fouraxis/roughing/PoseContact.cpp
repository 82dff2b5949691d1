/*
 * Decides whether a tool pose collides with a roughing layer, in two parts: one picks the pieces
 * of the layer that count as obstacles for the pose, the other tests the tool's axis against a
 * single piece. Where a comparison is enough, squared distances are used. The obstacles are
 * pointers into the layer, so they hold as long as its contours live and are not changed.
 */
#include "toolpath/fouraxis/roughing/PoseContact.h"

#include "toolpath/fouraxis/collision/SegmentDistance.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Path4d {

bool PoseHitsSegment(const AtomicSegment& segment, const ToolPose& pose,
                     const LoopToolParameters& parameters)
{
    const float r = std::max(std::max(parameters.ToolShankRadius, parameters.ToolTipRadius) -
                                 parameters.GeometryTolerance,
                             0.0f);
    const glm::vec3 p0 = pose.ToolPosition;
    const glm::vec3 p1 = pose.ToolPosition + parameters.ToolLength * pose.ToolDirection;
    const glm::vec3 lo = glm::min(p0, p1) - r, hi = glm::max(p0, p1) + r;
    // Cheap rejection: if the boxes are apart along one axis, the distance exceeds r and the exact
    // test below could not succeed.
    for (int a = 0; a < 3; ++a)
        if (hi[a] < segment.BoundsMin[a] || segment.BoundsMax[a] < lo[a])
            return false;
    return ToolCollision::ClosestPointsBetweenSegments(p0, p1, segment.Start, segment.End) < r * r;
}

std::vector<const AtomicSegment*> ContactObstacles(const RoughingLayer& layer, const ToolPose& pose,
                                                   const LoopToolParameters& parameters)
{
    std::size_t nearestContour = 0, nearestSegment = 0;
    float best = std::numeric_limits<float>::infinity();
    bool any = false;
    for (std::size_t c = 0; c < layer.Contours.size(); ++c)
        for (std::size_t s = 0; s < layer.Contours[c].size(); ++s) {
            const glm::vec3 d = layer.Contours[c][s].CentrePoint - pose.ToolPosition;
            const float distance = glm::dot(d, d);
            if (!any || distance < best) {
                best = distance;
                nearestContour = c;
                nearestSegment = s;
                any = true;
            }
        }
    std::vector<const AtomicSegment*> obstacles;
    if (!any)
        return obstacles;

    // Not empty, since the nearest piece came from it; front() and back() below rely on that.
    const std::vector<AtomicSegment>& own = layer.Contours[nearestContour];
    std::vector<float> position(own.size(), 0.0f);
    for (std::size_t s = 1; s < own.size(); ++s)
        position[s] = position[s - 1] + glm::length(own[s].CentrePoint - own[s - 1].CentrePoint);
    const float perimeter =
        position.back() + glm::length(own.front().CentrePoint - own.back().CentrePoint);
    const float exclusion =
        std::max(parameters.ToolTipRadius * 1.4142135f, parameters.AtomicSpacing * 1.1f);

    for (std::size_t c = 0; c < layer.Contours.size(); ++c)
        for (std::size_t s = 0; s < layer.Contours[c].size(); ++s) {
            if (c == nearestContour) {
                const float along = std::fabs(position[s] - position[nearestSegment]);
                // The contour is closed, so the shorter way round counts. With a perimeter of 40
                // and an exclusion of 2.83, pieces at 1 and 39 are 38 apart one way but 2 the
                // other, and the piece is left out.
                if (std::min(along, perimeter - along) <= exclusion)
                    continue;
            }
            obstacles.push_back(&layer.Contours[c][s]);
        }
    return obstacles;
}

} // namespace Path4d

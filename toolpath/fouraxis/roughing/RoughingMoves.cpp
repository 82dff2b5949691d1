/*
 * Fills the gaps between two given places, either with evenly spaced cutting poses or with grid
 * cells along a ring. Both functions append the end but not the start, so consecutive calls chain
 * without doubles, provided the caller has already placed the first pose or cell.
 */
#include "toolpath/fouraxis/roughing/RadialCoverage.h"

#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

void AppendRoughingMove(std::vector<ToolPose>& poses, const ToolPose& a, const ToolPose& b,
                        float spacing)
{
    // On one shared, non-negative level the move follows radius and angle, so equal radii stay on
    // their circle. Any other pair is joined by a straight line, which may pass closer to the axis
    // than either end.
    const bool sameLayer = a.OffsetLevel >= 0 && a.OffsetLevel == b.OffsetLevel;
    const float ra = std::hypot(a.ToolPosition.x, a.ToolPosition.y);
    const float rb = std::hypot(b.ToolPosition.x, b.ToolPosition.y);
    const float dU = std::fabs(b.UnwrappedAngle - a.UnwrappedAngle);
    const float dz = b.ToolPosition.z - a.ToolPosition.z;
    const float arc = 0.5f * (ra + rb) * dU;
    const float length = sameLayer ? std::sqrt(arc * arc + (rb - ra) * (rb - ra) + dz * dz)
                                   : glm::length(b.ToolPosition - a.ToolPosition);
    // Capped: a non-finite pose must not ask for endless poses.
    const auto steps = [](float value) {
        return value < 1.0e7f ? std::int64_t(std::ceil(value)) : std::int64_t(1.0e7f);
    };
    // The finer of two divisions wins: spacing along the path and one direction bin of turn. At
    // radius 10, a turn of 0.5 and spacing 1, the arc of 5 asks for 6 steps and the turn also for
    // 6. The 0.001 floor prevents division by a zero spacing.
    const std::int64_t n =
        std::max<std::int64_t>({1, steps(length / std::max(0.999f * spacing, 0.001f)),
                                steps(dU / Path4d::kDirectionBinStep)});
    for (std::int64_t k = 1; k <= n; ++k) {
        const float t = float(k) / float(n);
        // Equal angles are copied, since blending them could introduce rounding differences.
        const float u = a.UnwrappedAngle == b.UnwrappedAngle
                            ? a.UnwrappedAngle
                            : (1.0f - t) * a.UnwrappedAngle + t * b.UnwrappedAngle;
        const float angle = Path4d::WrapAngle(u);
        ToolPose pose;
        pose.Slice = b.Slice;
        pose.OffsetLevel = b.OffsetLevel;
        pose.Motion = PoseMotion::Cut;
        pose.Kind = ToolpathKind::Roughing;
        if (sameLayer) {
            const float q = (1.0f - t) * ra + t * rb;
            const float z = a.ToolPosition.z + t * dz;
            pose.ToolPosition = pose.ContactPoint = glm::vec3(q * std::cos(u), q * std::sin(u), z);
        } else {
            pose.ContactPoint = a.ContactPoint + t * (b.ContactPoint - a.ContactPoint);
            pose.ToolPosition = a.ToolPosition + t * (b.ToolPosition - a.ToolPosition);
        }
        pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
        pose.Angle = angle;
        pose.UnwrappedAngle = u;
        poses.push_back(pose);
    }
}

void AppendAngularCells(std::vector<GridCell>& cells, std::int32_t row, std::int32_t from,
                        std::int32_t to, std::int32_t columns)
{
    // The double remainder keeps the difference non-negative. With 72 columns, going from 70 to 2
    // gives -68 and then 4, so the cells are 71, 0, 1, 2. An exact half turn goes forward, and
    // columns must be positive.
    const std::int32_t d = (((to - from) % columns) + columns) % columns;
    if (d == 0)
        return;
    const bool forward = d <= columns / 2;
    const std::int32_t steps = forward ? d : columns - d;
    for (std::int32_t k = 1; k <= steps; ++k) {
        const std::int32_t c = forward ? from + k : from - k;
        cells.push_back({row, ((c % columns) + columns) % columns});
    }
}

} // namespace CoarsePath4d

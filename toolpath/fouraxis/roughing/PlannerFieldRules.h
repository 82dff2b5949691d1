#pragma once
// The checks and raises the roughing and rest planners share: the rest
// planner's record extends the roughing planner's.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace CoarsePath4d::detail {

inline void ApplySharedPlannerRules(RoughingPlannerParameters& p)
{
    // std::max keeps a NaN, and a NaN radius or tolerance makes every
    // contact test answer "clear": refuse non-finite values outright. The
    // direction step is not read (the table is fixed), so it is not checked.
    const float values[] = {p.LayerHeight,      p.AtomicSpacing,          p.ToolTipRadius,
                            p.ToolShankRadius,  p.RoughingToolRadius,     p.MinimumToolLength,
                            p.ToolLength,       p.RetractDistance,        p.GeometryTolerance,
                            p.FeedRate,         p.CylinderStockRadius,    p.RoughingFinishAllowance,
                            p.RoughingStepover, p.RoughingSegmentSpacing, p.RoughingSafeClearance,
                            p.SliceDirection.x, p.SliceDirection.y,       p.SliceDirection.z};
    for (const float value : values)
        if (!std::isfinite(value))
            throw std::invalid_argument("Planner parameters must be finite numbers");
    // The tolerance is taken off clearances: a negative one would count
    // cells inside the part as clear.
    if (!(p.GeometryTolerance >= 0.0f))
        throw std::invalid_argument("GeometryTolerance must be finite and non-negative");

    p.LayerHeight = std::max(p.LayerHeight, 0.001f);
    p.AtomicSpacing = std::max(p.AtomicSpacing, 0.001f);
    p.DirectionStepDegrees = 5.0f;
    p.ToolTipRadius = std::max(p.ToolTipRadius, 0.001f);
    p.ToolShankRadius = std::max(p.ToolShankRadius, p.ToolTipRadius);
    p.RoughingToolRadius = std::max(p.RoughingToolRadius, 0.001f);
    p.MinimumToolLength = std::max(p.MinimumToolLength, 0.001f);
    p.ToolLength = std::max(p.ToolLength, p.MinimumToolLength);
    p.RetractDistance = std::max(p.RetractDistance, 1.0f);
    p.RoughingStepover = std::max(p.RoughingStepover, 0.001f);
    p.RoughingSegmentSpacing = std::max(p.RoughingSegmentSpacing, 0.2f);
    p.RoughingSafeClearance = std::max(p.RoughingSafeClearance, 0.1f);
    p.CylinderStockRadius = std::max(p.CylinderStockRadius, 0.0f);
    p.RoughingFinishAllowance = std::max(p.RoughingFinishAllowance, 0.0f);
    if (p.OrientationCandidateCount < 2)
        p.OrientationCandidateCount = 1;

    const float squared = glm::dot(p.SliceDirection, p.SliceDirection);
    if (squared <= 1e-12f)
        throw std::invalid_argument("SliceDirection cannot be the zero vector");
    p.SliceDirection /= std::sqrt(squared);
}

} // namespace CoarsePath4d::detail

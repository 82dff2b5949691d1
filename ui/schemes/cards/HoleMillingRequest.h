#pragma once
// The hole-milling question the 3D hole cards (drill and thread opening)
// ask for the holes they chose.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Feature3DToolStrategy.h"

#include <QString>

#include <string>
#include <vector>

namespace cardform {

// `minDiameter` is the smallest chosen hole (0 when none was measured),
// `depth` the deepest.
inline Feature3DRecommendParams holeMillingRequest(const QString& toolpathName,
                                                   const std::vector<std::string>& objectIds,
                                                   const StepFaceSelectionMap& faces,
                                                   double minDiameter, double depth)
{
    Feature3DRecommendParams params;
    params.toolpathName = toolpathName;
    params.objectIds = objectIds;
    params.faceSelection = faces;
    params.machiningDepth = depth;
    // The hole-milling rules read the corner radius as the hole's radius.
    params.minCornerRadius = minDiameter > 0.0 ? static_cast<float>(minDiameter * 0.5) : -1.0f;
    Feature3DToolStrategy::fillProjectContext(params);
    return params;
}

} // namespace cardform

#pragma once
// Finishing-stage tool-safe contours: the layers turned so the rotary axis is
// +Z, united with their neighbours within the cutter's reach (contracted by
// its profile where a tool is given) and turned back.

#include "toolpath/fouraxis/contours/LayerContourMap.h"
#include "toolpath/fouraxis/contours/ProfileContraction.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include "geometry/ToolGeometry.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace FourAxisContours {

// Every point multiplied by rotation; indices and orders kept.
LayerContourMap RotateLayerMap(const glm::mat3& rotation, const LayerContourMap& layers);

// Each layer united with ceil(max(r, 0) / max(s, 0.001)) layers on either
// side. A zero axis gives an empty map.
LayerContourMap BuildFinishToolSafeContours(const LayerContourMap& layers, const glm::vec3& axis,
                                            float toolRadius, float layerStep);

// BuildFinishToolSafeContours with radius and step 0.2: one layer on either side.
LayerContourMap BuildFinishFineSafeContours(const LayerContourMap& layers, const glm::vec3& axis);

// The tool validated first (its std::invalid_argument passes, also for a zero
// axis or an empty map); then the neighbours within
// floor(shank radius / max(s, 0.001) + 1e-9) layers contracted by the tool's
// profile, and the boundary slices when both maps are given, united per layer.
LayerContourMap BuildFinishToolSafeContours(const LayerContourMap& layers, const glm::vec3& axis,
                                            const ToolGeometry& tool, float layerStep,
                                            const LayerContourMap* lower,
                                            const LayerContourMap* upper, bool reuse,
                                            const ContractionSettings& settings = {});

} // namespace FourAxisContours

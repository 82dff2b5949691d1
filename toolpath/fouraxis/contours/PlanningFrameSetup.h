#pragma once
// The planning frame of the map-driven contour operations: the unit slice
// normal turned onto +Z, the layers' x-y box centred on the axis and their
// lowest point lifted to z 0.

#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace FourAxisContours::detail {

struct MapPlanningFrame
{
    glm::vec3 axis{0.0f, 0.0f, 1.0f}; // the unit slice normal
    glm::mat3 rotation{1.0f};
    glm::vec3 translation{0.0f};
};

// Throws std::invalid_argument "sliceNormal cannot be the zero vector" for a
// zero normal and std::runtime_error noPointsMessage when the map holds no point.
MapPlanningFrame ComputeMapPlanningFrame(const LayerContourMap& contours,
                                         const glm::vec3& sliceNormal,
                                         const std::string& noPointsMessage);

// Every point of every contour (empty ones kept) as rotation * p + translation.
LayerContourMap::mapped_type TransformedContours(const LayerContourMap::mapped_type& contours,
                                                 const glm::mat3& rotation,
                                                 const glm::vec3& translation);

} // namespace FourAxisContours::detail

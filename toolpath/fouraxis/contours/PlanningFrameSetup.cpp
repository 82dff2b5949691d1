/*
 * Finds the frame that turns a slice normal onto +Z and places the contours around the origin,
 * then applies such a frame to one layer at a time. The translation is measured on points that are
 * already rotated, so users of the frame have to rotate first and translate second.
 */
#include "toolpath/fouraxis/contours/PlanningFrameSetup.h"

#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

namespace FourAxisContours::detail {

MapPlanningFrame ComputeMapPlanningFrame(const LayerContourMap& contours,
                                         const glm::vec3& sliceNormal,
                                         const std::string& noPointsMessage)
{
    // Written as a negated "greater than" so that a NaN normal is refused too.
    if (!(glm::dot(sliceNormal, sliceNormal) > 1e-12f))
        throw std::invalid_argument("sliceNormal cannot be the zero vector");
    MapPlanningFrame frame;
    frame.axis = glm::normalize(sliceNormal);
    frame.rotation = RotationBetweenDirections(frame.axis, glm::vec3(0.0f, 0.0f, 1.0f));
    constexpr float kHuge = 3.4028235e38f;
    // The box starts inside out, so the first point sets both corners; if it is still inverted
    // after the loops, no point was seen.
    glm::vec3 low(kHuge), high(-kHuge);
    for (const auto& [index, layer] : contours)
        for (const auto& contour : layer)
            for (const glm::vec3& p : contour) {
                const glm::vec3 q = frame.rotation * p;
                low = glm::min(low, q);
                high = glm::max(high, q);
            }
    if (low.x > high.x)
        throw std::runtime_error(noPointsMessage);
    // Centres the box in x and y and puts its lowest point at z = 0: x from 10 to 30 shifts by
    // -20, and a lowest z of 5 shifts by -5.
    frame.translation = glm::vec3(-(low.x + high.x) / 2.0f, -(low.y + high.y) / 2.0f, -low.z);
    return frame;
}

// Keeps the order of contours and points, empty contours included, so indices into the input also
// fit the output.
LayerContourMap::mapped_type TransformedContours(const LayerContourMap::mapped_type& contours,
                                                 const glm::mat3& rotation,
                                                 const glm::vec3& translation)
{
    LayerContourMap::mapped_type out;
    out.reserve(contours.size());
    for (const auto& contour : contours) {
        std::vector<glm::vec3> moved;
        moved.reserve(contour.size());
        for (const glm::vec3& p : contour)
            moved.push_back(rotation * p + translation);
        out.push_back(std::move(moved));
    }
    return out;
}

} // namespace FourAxisContours::detail

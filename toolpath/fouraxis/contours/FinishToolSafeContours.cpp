/*
 * Unites each layer with its neighbours along an arbitrary axis by turning the whole map so that
 * the axis lies on +Z, running the contraction there and turning the result back with the
 * transposed matrix. The variants differ in how they count neighbouring layers and in whether a
 * tool profile and boundary slices go along. An axis too short to normalise ends the work early
 * with an empty map.
 */
#include "toolpath/fouraxis/contours/FinishToolSafeContours.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace FourAxisContours {
namespace {

// The rotation onto +Z, or none for an axis too short to turn.
std::optional<glm::mat3> rotationOntoZ(const glm::vec3& axis)
{
    const float lengthSquared = glm::dot(axis, axis);
    // The negated comparison also turns away a NaN length. The limit applies to the square, so an
    // axis about 0.000001 long or shorter gives none.
    if (!(lengthSquared > 1e-12f))
        return std::nullopt;
    const glm::vec3 normal = axis * (1.0f / std::sqrt(lengthSquared));
    return RotationBetweenDirections(normal, glm::vec3(0.0f, 0.0f, 1.0f));
}

// A window of layers as an int32; a count that is not a number unites
// nothing beyond the layer, an enormous one is held within int32.
std::int32_t windowCount(double count)
{
    if (std::isnan(count) || count <= 0.0)
        return 0;
    // 1e9 is below the int32 maximum of 2147483647, so even an infinite count converts without
    // overflow.
    return std::int32_t(std::min(count, 1e9));
}

} // namespace

LayerContourMap RotateLayerMap(const glm::mat3& rotation, const LayerContourMap& layers)
{
    LayerContourMap out;
    for (const auto& [index, contours] : layers) {
        std::vector<std::vector<glm::vec3>> turned;
        turned.reserve(contours.size());
        for (const std::vector<glm::vec3>& contour : contours) {
            std::vector<glm::vec3> points;
            points.reserve(contour.size());
            for (const glm::vec3& p : contour)
                points.push_back(rotation * p);
            turned.push_back(std::move(points));
        }
        out.emplace_hint(out.end(), index, std::move(turned));
    }
    return out;
}

LayerContourMap BuildFinishToolSafeContours(const LayerContourMap& layers, const glm::vec3& axis,
                                            float toolRadius, float layerStep)
{
    const std::optional<glm::mat3> rotation = rotationOntoZ(axis);
    if (!rotation)
        return {};
    // Rounded up: radius 3 and step 0.4 give 7.5 and so 8 layers. With the constants as first
    // argument, std::max returns them for a NaN radius or step.
    const float count = std::ceil(std::max(0.0f, toolRadius) / std::max(0.001f, layerStep));
    const LayerContourMap united =
        ContractByToolProfile(RotateLayerMap(*rotation, layers), windowCount(count), std::nullopt,
                              nullptr, nullptr, 0.2f, true);
    return RotateLayerMap(glm::transpose(*rotation), united);
}

LayerContourMap BuildFinishFineSafeContours(const LayerContourMap& layers, const glm::vec3& axis)
{
    return BuildFinishToolSafeContours(layers, axis, 0.2f, 0.2f);
}

LayerContourMap BuildFinishToolSafeContours(const LayerContourMap& layers, const glm::vec3& axis,
                                            const ToolGeometry& tool, float layerStep,
                                            const LayerContourMap* lower,
                                            const LayerContourMap* upper, bool reuse,
                                            const ContractionSettings& settings)
{
    ValidateToolGeometry(tool);
    const std::optional<glm::mat3> rotation = rotationOntoZ(axis);
    if (!rotation)
        return {};
    // The optionals own the turned boundary maps for the length of the contraction call; an absent
    // one is passed on as a null pointer.
    std::optional<LayerContourMap> lowerTurned, upperTurned;
    if (lower != nullptr)
        lowerTurned = RotateLayerMap(*rotation, *lower);
    if (upper != nullptr)
        upperTurned = RotateLayerMap(*rotation, *upper);
    // Rounded down, unlike the radius variant: a shank of 6 and a step of 0.4 give 7.5 and so 7
    // layers.
    const double count =
        std::floor(tool.shankDiameter * 0.5 / std::max(0.001, double(layerStep)) + 1e-9);
    const LayerContourMap contracted =
        ContractByToolProfile(RotateLayerMap(*rotation, layers), windowCount(count), tool,
                              lowerTurned ? &*lowerTurned : nullptr,
                              upperTurned ? &*upperTurned : nullptr, layerStep, reuse, settings);
    return RotateLayerMap(glm::transpose(*rotation), contracted);
}

} // namespace FourAxisContours

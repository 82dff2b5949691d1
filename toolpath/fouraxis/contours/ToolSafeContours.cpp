/*
 * Widens each layer's contours to cover those of the layers within a tool radius on either side.
 * BuildToolSafeContours turns the slice normal onto z, because the union works in x and y,
 * converts the radius into a number of layers, calls UnionLayerContours and turns the result back.
 * The input layers are only read, so the unions can run in parallel.
 */
#include "toolpath/fouraxis/contours/ToolSafeContours.h"

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/LayerPaths.h"
#include "toolpath/fouraxis/contours/RotationBetweenDirections.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace FourAxisContours {

namespace {

using Contours = std::vector<std::vector<glm::vec3>>;

Contours unitedWindow(const LayerContourMap& layers, std::int32_t index, std::int32_t window,
                      const Contours& own)
{
    Clipper2Lib::PathsD paths;
    // 64-bit bounds keep index plus or minus window from overflowing; the lower one is clamped
    // before it becomes a key again.
    const std::int64_t low = std::int64_t(index) - window, high = std::int64_t(index) + window;
    for (auto it = layers.lower_bound(std::int32_t(std::max<std::int64_t>(low, INT32_MIN)));
         it != layers.end() && it->first <= high; ++it)
        AppendLayerPaths(it->second, paths);
    if (paths.empty())
        return {};

    // Coordinates are rounded to six decimals for the union.
    Clipper2Lib::ClipperD clipper(6);
    clipper.AddSubject(paths);
    Clipper2Lib::PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    if (united.empty())
        return own;

    // The union carries no height, so the neighbours' outlines all land on this layer's own z, or
    // on 0 if it has no points.
    const float z = !own.empty() && !own.front().empty() ? own.front().front().z : 0.0f;
    Contours kept;
    for (const Clipper2Lib::PathD& path : united) {
        // Clipper2 winds outer outlines and holes in opposite directions, so the sign test keeps
        // one kind only; the negated form also drops an area that is NaN.
        if (path.size() < 3 || !(SignedPathArea(path) >= 0.0))
            continue;
        std::vector<glm::vec3> contour;
        contour.reserve(path.size() + 1);
        for (const Clipper2Lib::PointD& p : path)
            contour.emplace_back(float(p.x), float(p.y), z);
        // Clipper2 paths leave the closing edge implicit, while the contours here repeat their
        // first point.
        contour.push_back(contour.front());
        kept.push_back(std::move(contour));
    }
    // If no path survives, the layer keeps its own contours rather than vanishing.
    return kept.empty() ? own : kept;
}

Contours turnedContours(const Contours& contours, const glm::mat3& rotation)
{
    Contours out;
    out.reserve(contours.size());
    for (const std::vector<glm::vec3>& contour : contours) {
        std::vector<glm::vec3> turned;
        turned.reserve(contour.size());
        for (const glm::vec3& p : contour)
            turned.push_back(rotation * p);
        out.push_back(std::move(turned));
    }
    return out;
}

} // namespace

LayerContourMap UnionLayerContours(const LayerContourMap& layers, std::int32_t window)
{
    const std::int32_t reach = std::max(window, 0);
    std::vector<LayerContourMap::const_iterator> entries;
    entries.reserve(layers.size());
    // The iterators give the parallel loop access by position; each task writes only its own slot,
    // so no lock is needed.
    for (auto it = layers.begin(); it != layers.end(); ++it)
        entries.push_back(it);
    std::vector<Contours> slots(entries.size());
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t i) {
        const auto& entry = *entries[std::size_t(i)];
        slots[std::size_t(i)] = unitedWindow(layers, entry.first, reach, entry.second);
    });
    LayerContourMap result;
    // Slots follow the map's ascending keys, which makes the end the right hint; layers with an
    // empty result get no entry.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!slots[i].empty())
            result.emplace_hint(result.end(), entries[i]->first, std::move(slots[i]));
    return result;
}

LayerContourMap BuildToolSafeContours(const LayerContourMap& layers, const glm::vec3& sliceNormal,
                                      float toolRadius, float layerSpacing)
{
    if (glm::dot(sliceNormal, sliceNormal) <= 1e-12f)
        return {};
    const glm::mat3 rotation =
        RotationBetweenDirections(glm::normalize(sliceNormal), glm::vec3(0.0f, 0.0f, 1.0f));
    LayerContourMap turned;
    for (const auto& [index, contours] : layers)
        turned.emplace_hint(turned.end(), index, turnedContours(contours, rotation));
    // Rounds up so the window spans the whole radius: radius 3 at spacing 0.4 is 7.5, hence 8
    // layers each way. A negative radius counts as 0 and a spacing below 0.001 as 0.001, which
    // avoids dividing by zero; the cap at 1e9 keeps the cast in range.
    const float windowF = std::ceil(std::max(toolRadius, 0.0f) / std::max(layerSpacing, 0.001f));
    // A radius that is not a number unites nothing beyond the layer itself.
    const std::int32_t window = std::isfinite(windowF) ? std::int32_t(std::min(windowF, 1e9f))
                                                       : (windowF > 0 ? INT32_MAX / 2 : 0);
    LayerContourMap united = UnionLayerContours(turned, window);
    // The transpose of a rotation is its inverse, so the contours return to their original
    // orientation.
    const glm::mat3 back = glm::transpose(rotation);
    for (auto& [index, contours] : united)
        contours = turnedContours(contours, back);
    return united;
}

LayerContourMap BuildFineSafeContours(const LayerContourMap& layers, const glm::vec3& sliceNormal)
{
    // Equal radius and spacing give a window of 1, so a layer is united with the entries one index
    // below and above it.
    return BuildToolSafeContours(layers, sliceNormal, 0.2f, 0.2f);
}

} // namespace FourAxisContours

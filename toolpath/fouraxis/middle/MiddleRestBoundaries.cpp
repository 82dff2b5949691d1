/*
 * Finds the material that the middle tool's closed path leaves between itself and the rotary axis.
 * Slice contours and path poses are moved into the planning frame and stored as planning input,
 * the poses are regrouped into one x-y loop per layer, and each loop is turned into rest polygons
 * in parallel. Layers with a large enough polygon are then marked for machining. Loops must be
 * complete before the parallel step, which only reads them.
 */
#include "toolpath/fouraxis/middle/MiddleRestBoundaries.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/middle/MiddleStageMessages.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <fmt/format.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Path4d {

namespace {

Path4d::AtomicSegment contourSegment(const glm::vec3& a, const glm::vec3& b)
{
    Path4d::AtomicSegment s;
    s.Start = a;
    s.End = b;
    s.BoundsMin = glm::min(a, b);
    s.BoundsMax = glm::max(a, b);
    s.SurfacePoint = (a + b) * 0.5f;
    return s;
}

// Throws for a missing or degenerate loop instead of returning an invalid result, so a returned
// layer has valid set, even if its rest paths are empty.
RestBoundaryLayer restBoundaryOf(std::int32_t layer, const RestLoopMap& loops)
{
    const auto found = loops.find(layer);
    // Four points are the least a closed triangle has, counting its repeated first point. That
    // point is removed below, after which three must remain.
    if (found == loops.end() || found->second.size() < 4)
        throw std::runtime_error(fmt::format(MiddleStageMessages::NoClosedContour, layer));
    // A copy, since the map is shared by the parallel workers and must not change.
    Clipper2Lib::PathD loop = found->second;
    if (loop.back().x == loop.front().x && loop.back().y == loop.front().y)
        loop.pop_back();
    if (loop.size() < 3)
        throw std::runtime_error(fmt::format(MiddleStageMessages::DegenerateContour, layer));
    RestBoundaryLayer result;
    result.layerIndex = layer;
    const Clipper2Lib::PathsD material =
        Path4d::RestBoolean(Clipper2Lib::ClipType::Union, {loop}, {});
    if (material.empty())
        throw std::runtime_error(fmt::format(MiddleStageMessages::NoMaterialRegion, layer));
    // The rest is what lies between the axis and the loop but outside it.
    result.restPaths = Path4d::RadialEnvelopeRest(material);
    result.valid = true;
    return result;
}

} // namespace

std::vector<RestBoundaryLayer>
BuildRestBoundaries(const Path4d::RoughingPlanningResult& planningInput, const RestLoopMap& loops)
{
    std::vector<RestBoundaryLayer> results(planningInput.Layers.size());
    // Each worker writes only its own, already allocated element and looks loops up without
    // inserting, so no lock is needed.
    FourAxis::ParallelForLowestError(std::int64_t(results.size()), 1, [&](std::int64_t i) {
        const std::size_t k = std::size_t(i);
        results[k] = restBoundaryOf(planningInput.Layers[k].Slice, loops);
    });
    return results;
}

MiddleRestBoundaries
BuildMiddleRestBoundaries(const FourAxisContours::MdsLayerSet& boundaryA,
                          const FourAxisContours::SlicedContours& slices,
                          const PlanningFrame& frame, const FourAxisContours::FourAxisMesh& mesh,
                          const FourAxisContours::MiddleStageSettings& settings)
{
    const glm::mat3& r = frame.rotation;
    const glm::vec3& t = frame.translation;
    float stockRadius = settings.stockRadius;
    // Written as a negated test so that NaN also selects the computed radius. That radius is the
    // farthest vertex from the axis plus the margin: a farthest vertex at (3, 4) and a margin of 2
    // give 7.
    if (!(stockRadius > 0.0f)) {
        float reach = 0.0f;
        for (const glm::vec3& v : mesh.vertices) {
            const glm::vec3 p = r * v + t;
            reach = std::max(reach, std::sqrt(p.x * p.x + p.y * p.y));
        }
        stockRadius = settings.stockMargin + reach;
    }

    MiddleRestBoundaries out;
    Path4d::RoughingPlanningResult& input = out.planningInput;
    input.Frame = frame;
    input.SelectedRotationAxis = slices.direction;
    input.CylinderStockRadius = stockRadius;
    // Stock radius plus tool radius plus a small allowance: a stock radius of 20 and a tip
    // diameter of 6 give 23.002.
    input.CylinderStockCutterRadius =
        stockRadius + float(0.5 * settings.middleTool.tipDiameter) + 0.002f;
    if (boundaryA.layers.empty())
        throw std::runtime_error(MiddleStageMessages::NoUsableLayer);

    for (const FourAxisContours::MdsLayer& layer : boundaryA.layers) {
        // Fewer than three points enclose no area. Such a layer is left out entirely, and only a
        // set with no other layers is an error.
        if (layer.path.size() < 3)
            continue;
        const auto contours = slices.layers.find(layer.layerIndex);
        if (contours == slices.layers.end() || contours->second.empty())
            throw std::runtime_error(fmt::format(MiddleStageMessages::MissingSliceContour,
                                                 layer.layerIndex, layer.height));
        Path4d::RoughingLayer entry;
        entry.Slice = layer.layerIndex;
        for (const std::vector<glm::vec3>& contour : contours->second) {
            if (contour.size() < 2)
                continue;
            std::vector<Path4d::AtomicSegment> segments;
            // Runs one step past the last point and wraps, so the contour is closed: four points
            // give 0-1, 1-2, 2-3 and 3-0. If the contour already repeats its first point, the
            // wrapping segment has no length and is dropped by the test below.
            for (std::size_t j = 1; j <= contour.size(); ++j) {
                const glm::vec3 a = r * contour[j - 1] + t;
                const glm::vec3 b = r * contour[j % contour.size()] + t;
                const glm::vec3 d = b - a;
                if (glm::dot(d, d) < 1e-14f)
                    continue;
                segments.push_back(contourSegment(a, b));
            }
            if (!segments.empty())
                entry.Contours.push_back(std::move(segments));
        }
        for (const FourAxisContours::PipelinePose& pose : layer.path) {
            Path4d::ToolPose p;
            p.Slice = layer.layerIndex;
            p.OffsetLevel = -1;
            p.Motion = Path4d::PoseMotion::Cut;
            p.Kind = Path4d::ToolpathKind::Finishing;
            p.ToolPosition = p.ContactPoint = r * pose.position + t;
            // Directions are rotated but not translated; adding t would tilt them.
            const glm::vec3 d = r * pose.toolDirection;
            p.ToolDirection = d / glm::length(d);
            p.Angle = p.UnwrappedAngle = std::atan2(p.ToolDirection.y, p.ToolDirection.x);
            input.Poses.push_back(p);
            // Overwritten by each pose, so the layer takes the height of its last one.
            entry.Height = p.ToolPosition.z;
        }
        input.Layers.push_back(std::move(entry));
    }
    if (input.Layers.empty())
        throw std::runtime_error(MiddleStageMessages::NoUsableLayer);

    RestLoopMap loops;
    loops.max_load_factor(1.0f);
    loops.reserve(input.Layers.size());
    for (const Path4d::ToolPose& p : input.Poses) {
        if (p.Motion != Path4d::PoseMotion::Cut || p.Kind != Path4d::ToolpathKind::Finishing)
            continue;
        Clipper2Lib::PathD& loop = loops[p.Slice];
        const Clipper2Lib::PointD point(double(p.ToolPosition.x), double(p.ToolPosition.y));
        // Drops consecutive repeats only. The points A, A, B, C, A become A, B, C, A, keeping the
        // closing point that restBoundaryOf counts on for a triangle. Exact comparison works
        // because both sides are floats widened to double.
        if (loop.empty() || loop.back().x != point.x || loop.back().y != point.y)
            loop.push_back(point);
    }

    const std::vector<RestBoundaryLayer> results = BuildRestBoundaries(input, loops);
    out.restPaths.max_load_factor(1.0f);
    // Layers without rest polygons are stored too, with an empty list; restLayers is what tells
    // the layers worth machining.
    for (const RestBoundaryLayer& result : results)
        if (result.valid)
            out.restPaths.emplace(result.layerIndex, result.restPaths);
    if (out.restPaths.empty())
        throw std::runtime_error(MiddleStageMessages::NoUsableLayer);
    out.restLayers.max_load_factor(1.0f);
    out.restLayers.reserve(out.restPaths.size());
    for (const auto& [layer, paths] : out.restPaths)
        for (const Clipper2Lib::PathD& path : paths)
            if (std::fabs(Clipper2Lib::Area(path)) >= 0.05) {
                out.restLayers.insert(layer);
                break;
            }
    return out;
}

} // namespace Path4d

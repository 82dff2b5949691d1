#include "toolpath/special/VPathGenerator.h"

#include "model/ToolType.h"
#include "toolpath/special/VCarvePreview.h"

#include "geometry/clipper2/Clipper2.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/ProgressScope.h"
#include "scene/Sigs.h"
#include "toolpath/special/SpecialPreview.h"

#include <QString>

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

// The closed outline of a line mesh in the active work coordinates, cleaned
// by a union (only its largest path is kept); empty when the mesh is no
// closed line.
PathD outlineOf(const Mesh* mesh, const glm::mat4& frame)
{
    if (mesh == nullptr || mesh->geometry == nullptr || mesh->kind != MeshType::Vector2D)
        return {};
    const std::vector<glm::vec3>& vertices = mesh->geometry->position.data;
    if (vertices.size() < 3)
        return {};
    PathD outline;
    outline.reserve(vertices.size());
    for (const glm::vec3& v : vertices) {
        const glm::vec4 p = frame * mesh->worldMatrix * glm::vec4(v, 1.0f);
        outline.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
    }
    const double gap = static_cast<double>(0.1f);
    if (std::abs(outline.front().x - outline.back().x) > gap ||
        std::abs(outline.front().y - outline.back().y) > gap)
        return {};
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject({outline});
    PathsD cleaned;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, cleaned);
    return cleaned.empty() ? PathD{} : vcarve::largestPath(cleaned);
}

bool insideOf(const PathD& inner, const PathD& outer)
{
    return std::all_of(inner.begin(), inner.end(), [&](const Clipper2Lib::PointD& p) {
        return Clipper2Lib::PointInPolygon(p, outer) == Clipper2Lib::PointInPolygonResult::IsInside;
    });
}

// The closed outlines of the selected line meshes, with the counters of a
// picked letter: closed outlines beside a picked one (under the same
// drawing) that lie directly inside it. A letter's counters are objects of
// their own, and a click on its edge picks only the outer ring; carving the
// ring solid would cut through the counters.
PathsD selectedOutlines(Scene& scene, const std::vector<Mesh*>& meshes)
{
    const glm::mat4 frame = SpecialPaths::toActiveFrame(scene);
    PathsD contours;
    for (Mesh* mesh : meshes) {
        PathD outline = outlineOf(mesh, frame);
        if (!outline.empty())
            contours.push_back(std::move(outline));
    }
    PathsD counters;
    std::vector<const Mesh*> seen(meshes.begin(), meshes.end());
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || mesh->parent == nullptr)
            continue;
        for (const Mesh* sibling : mesh->parent->children) {
            if (std::find(seen.begin(), seen.end(), sibling) != seen.end())
                continue;
            seen.push_back(sibling);
            PathD outline = outlineOf(sibling, frame);
            const bool inside = !outline.empty() &&
                                std::any_of(contours.begin(), contours.end(),
                                            [&](const PathD& c) { return insideOf(outline, c); });
            if (inside)
                counters.push_back(std::move(outline));
        }
    }
    // Only the outermost of them: an island inside a counter stays uncut.
    for (size_t i = 0; i < counters.size(); ++i) {
        const bool nested = std::any_of(counters.begin(), counters.end(), [&](const PathD& other) {
            return &other != &counters[i] && insideOf(counters[i], other);
        });
        if (!nested)
            contours.push_back(counters[i]);
    }
    return contours;
}

// The options every carving uses; the last V-bit record sets the layers.
ToolPathPlanner::LayerOptions layerOptionsOf(const std::vector<ContourParam>& params)
{
    ContourParam chosen;
    for (const ContourParam& p : params)
        if (isConeBit(p.toolType))
            chosen = p;
    ToolPathPlanner::LayerOptions o;
    o.included_angle = static_cast<double>(chosen.toolAngle);
    o.start_depth = static_cast<double>(chosen.startDepth);
    o.layer_step = static_cast<double>(chosen.stepDown);
    o.depth_limit = chosen.enableLastLayer ? static_cast<double>(chosen.finishStepDown) : 1e6;
    // Below the stock's bottom lies the machine bed: a wide shape stops
    // there, shallower than the bit's angle would carve it.
    if (std::isfinite(chosen.measuredDepthLimit))
        o.depth_limit = std::min(o.depth_limit, static_cast<double>(chosen.measuredDepthLimit));
    // The bit's flat tip cuts its own width at the point: the cone's rim
    // meets the wall that much shallower than a sharp point's would.
    o.radius_offset =
        std::isfinite(chosen.tipRadius) ? std::max(0.0, double(chosen.tipRadius)) : 0.0;
    o.tolerance = 1e-6;
    return o;
}

segment_voronoi::Options medialOptions()
{
    segment_voronoi::Options o;
    o.backend = 0;
    o.line_step = 0.4;
    o.curve_step = 0.05;
    o.prune_arc_spurs = true;
    o.point_tolerance = 1e-7;
    o.min_polyline_length = 1e-5;
    o.collinear_angle_degrees = 5.0;
    o.fit_arcs = true;
    o.arc_fitting_length = 10.0;
    o.arc_fitting_tolerance = 0.15;
    o.arc_turn_angle_degrees = 30.0;
    o.integer_scale = 1000.0;
    o.coverage_radius_tolerance = 0.05;
    o.coverage_spacing = 0.15;
    o.coverage_pruning = true;
    return o;
}

ToolPathPlanner::Options chainOptions()
{
    ToolPathPlanner::Options o;
    o.node_merge_tolerance = 0.08;
    o.direction_radius_tolerance = 0.02;
    o.ordering_distance_tolerance = 5.0;
    return o;
}

// Whether a carving was held at the depth limit: some toolpath lies on it,
// where the cone, touching both walls, would have gone on down.
bool reachesDepthLimit(const std::vector<ToolPathPlanner::Layer>& layers,
                       const ToolPathPlanner::LayerOptions& o)
{
    if (!(o.depth_limit < 1e6))
        return false;
    for (const ToolPathPlanner::Layer& layer : layers)
        for (const ToolPathPlanner::LayerToolpath& tp : layer.toolpaths)
            for (const auto& p : tp.points)
                if (-static_cast<double>(p[2]) >= o.depth_limit - 1e-4)
                    return true;
    return false;
}

} // namespace

VPathGenerator::PreviewMap VPathGenerator::generateToScene(int& result)
{
    result = -1;
    if (scene == nullptr)
        return previewMap;
    const PathsD contours = selectedOutlines(*scene, selectedMeshes);
    if (!contours.empty())
        result = parseSelected(contours);
    return previewMap;
}

int VPathGenerator::parseSelected(const PathsD& contours)
{
    // Without a V-bit record there is no cone to carve with.
    const bool hasVBit = std::any_of(contourParams.begin(), contourParams.end(),
                                     [](const ContourParam& p) { return isConeBit(p.toolType); });
    if (!hasVBit)
        return -1;
    const std::vector<ToolPathPlanner::Layer> layers = generateLayerPath(contours);
    const ToolPathPlanner::LayerOptions used = layerOptionsOf(contourParams);
    depthLimit = used.depth_limit;
    depthLimitReached = reachesDepthLimit(layers, used);

    std::map<int32_t, std::vector<ToolPathPlanner::LayerToolpath>> byTool;
    for (const ToolPathPlanner::Layer& layer : layers)
        for (const ToolPathPlanner::LayerToolpath& tp : layer.toolpaths)
            if (tp.param_index >= 0 && static_cast<size_t>(tp.param_index) < contourParams.size())
                byTool[tp.param_index].push_back(tp);

    processingTime = 0.0;
    for (const auto& [index, toolpaths] : byTool)
        processingTime += getEstimatedProcessingTimeFromPathvertex(
            toolpaths, contourParams[static_cast<size_t>(index)]);
    if (scene != nullptr)
        for (const auto& [index, toolpaths] : byTool)
            previewMap[index].push_back(vcarve::publishCarvingPreview(*scene, toolpaths));
    return 0;
}

std::vector<ToolPathPlanner::Layer> VPathGenerator::generateLayerPath(const PathsD& contours)
{
    const PathsD simplified = Clipper2Lib::SimplifyPaths(contours, 0.01, true);
    if (simplified.empty())
        return {};
    const ToolPathPlanner::LayerOptions layerOptions = layerOptionsOf(contourParams);
    const segment_voronoi::Options medial = medialOptions();
    const ToolPathPlanner::Options chains = chainOptions();
    const std::vector<PathsD> groups = groupContoursWithHoles(simplified);

    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(QStringLiteral("1/1"), static_cast<int>(groups.size()) + 4);
    sigs->sigProgress(1);
    sigs->sigProgressVisible(true);
    // Hides the dialog when planning throws; on the normal way out its owner
    // closes it.
    ProgressScope guard;

    std::map<uint64_t, std::vector<ToolPathPlanner::Layer>> byIndex;
    int step = 1;
    for (const PathsD& group : groups) {
        for (ToolPathPlanner::Layer& layer : ToolPathPlanner::generateLayerToolpaths(
                 group, layerOptions, contourParams, medial, chains))
            byIndex[layer.index].push_back(std::move(layer));
        sigs->sigProgress(++step);
    }
    guard.release();

    std::vector<ToolPathPlanner::Layer> result;
    for (auto& [index, layers] : byIndex)
        for (ToolPathPlanner::Layer& layer : layers)
            result.push_back(std::move(layer));
    return result;
}

double VPathGenerator::getEstimatedProcessingTimeFromPathvertex(
    const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths, ContourParam param) const
{
    return vcarve::carvingTime(toolpaths, param);
}

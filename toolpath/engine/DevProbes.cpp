// The developer panel's probes: polylines drawn for inspection, and the
// detectors and slicer run on the selection through the installed hooks.

#include "toolpath/engine/PathGenerator.h"

#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include "render/core/GCodeMaterial.h"

namespace {

// Draws each polyline as a closed ring. Red rises by 0.05 per polyline and starts again at black
// for every slice, so the shade tells the order within a slice.
void drawSlices(const DevProbeHooks::SliceMap& slices)
{
    for (const auto& [key, paths] : slices)
        for (std::size_t i = 0; i < paths.size(); ++i)
            PathGenerator::debugPath(paths[i], glm::mat4(1.0f),
                                     glm::vec3(0.05f * static_cast<float>(i), 0.0f, 0.0f), true);
}

} // namespace

// Adds the polyline to the current view's main scene and returns the new mesh. The result is null,
// with nothing added, for fewer than two points or when there is no view or scene.
Mesh* PathGenerator::debugPath(const std::vector<glm::vec3>& points, const glm::mat4& transform,
                               const glm::vec3& colour, bool closed)
{
    SceneView* view = SceneView::current();
    if (points.size() < 2 || !view || !view->mainScene)
        return nullptr;
    std::vector<glm::vec3> placed;
    for (const glm::vec3& p : points)
        placed.emplace_back(transform * glm::vec4(p, 1.0f));
    std::vector<glm::vec3> vertices;
    if (!closed) {
        vertices = placed;
    } else {
        // One segment per edge, the closing edge included.
        vertices.push_back(placed.front());
        // Each inner point is written twice, as the end of one edge and the start of the next.
        // Points A, B, C become A B, B C, C A: six vertices for three edges.
        for (std::size_t k = 1; k < placed.size(); ++k) {
            vertices.push_back(placed[k]);
            vertices.push_back(placed[k]);
        }
        vertices.push_back(placed.front());
    }
    // The colour list is sized from vertices, not points, because closing the ring changes the
    // count.
    auto* geometry = new GCodeGeometry(vertices, std::vector<glm::vec3>(vertices.size(), colour));
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    // Replaces the Model kind given to the constructor before the mesh enters the scene.
    mesh->kind = MeshType::Toolpath;
    mesh->name = "debug_path";
    view->mainScene->add(mesh);
    return mesh;
}

// Draws every path as its own mesh. The 2D points are placed at z = 0, so any height has to come
// from the transform.
void PathGenerator::debugPath(const Clipper2Lib::PathsD& paths, const glm::mat4& transform,
                              const glm::vec3& colour, bool closed)
{
    for (const Clipper2Lib::PathD& path : paths) {
        std::vector<glm::vec3> points;
        for (const Clipper2Lib::PointD& p : path)
            points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
        debugPath(points, transform, colour, closed);
    }
}

void PathGenerator::testSliceSinglePath(const std::vector<Mesh*>& meshes, int slice)
{
    if (!devProbes.sliceSingle)
        return;
    // Everything except the tool radius keeps the defaults of ContourParam.
    ContourParam param;
    param.toolRadius = 1.6f;
    drawSlices(devProbes.sliceSingle(meshes, param, slice));
}

void PathGenerator::testSlicePath(const std::vector<Mesh*>& meshes, int /*unused*/)
{
    if (!devProbes.sliceAll)
        return;
    ContourParam param;
    param.toolRadius = 1.0f;
    drawSlices(devProbes.sliceAll(meshes, param));
}

void PathGenerator::testSuitableRadius(const std::vector<Mesh*>& meshes)
{
    if (meshes.empty() || !devProbes.suitableClearTools)
        return;
    // Looks at the first mesh only, with an empty first list and candidate diameters in falling
    // order. The returned fit is dropped, so the probe shows nothing by itself.
    devProbes.suitableClearTools(meshes.front(), {},
                                 {6.35f, 6.0f, 4.0f, 3.175f, 2.5f, 2.0f, 1.5f, 1.0f}, false);
}

// An empty result means that no hook is installed, which keeps it apart from a measured gap of 0.
// The corner probes below follow the same rule.
std::optional<float> PathGenerator::testNarrowDist(const std::vector<Mesh*>& meshes)
{
    if (!devProbes.narrowestGap)
        return std::nullopt;
    return devProbes.narrowestGap(meshes, false);
}

std::optional<float> PathGenerator::testRoundCorner(const std::vector<Mesh*>& meshes)
{
    if (!devProbes.roundCorner2D)
        return std::nullopt;
    return devProbes.roundCorner2D(meshes, false);
}

std::optional<float> PathGenerator::testRoundCorner_3d(const std::vector<Mesh*>& meshes)
{
    if (!devProbes.roundCorner3D)
        return std::nullopt;
    return devProbes.roundCorner3D(meshes);
}

std::optional<float> PathGenerator::testVerticalRoundCorner_3d(const std::vector<Mesh*>& meshes)
{
    if (!devProbes.verticalRoundCorner)
        return std::nullopt;
    // A lower limit of 0 is passed, with the flag off.
    return devProbes.verticalRoundCorner(meshes, 0.0f, false);
}

void PathGenerator::testCuttingSimulation(const std::vector<Mesh*>& /*meshes*/, int /*unused*/)
{
}

std::vector<Mesh*> PathGenerator::meshesSimplify(const std::vector<Mesh*>& meshes, bool /*unused*/)
{
    // The detector's answer is ignored and the same list is returned either way, so a caller
    // cannot tell from the result whether the detection ran.
    if (devProbes.detectParts)
        devProbes.detectParts(meshes);
    return meshes;
}

// The end of every stage: the collected passes as a "gcode_polyline" mesh,
// and the first offset rings as "tempmesh" meshes for the next stage.
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/MeshOutlines.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/PreviewPolyline.h"

#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <iostream>

namespace {

glm::vec3 point(const PathVertex& v)
{
    return glm::vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// One segment per move; a cut into a ramp or a new pass gets zero-length
// segments at both ends, so the writer sees where the cut stops.
std::vector<glm::vec3> moveSegments(const std::vector<PathVertex>& v)
{
    std::vector<glm::vec3> segments;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const PathVertex& a = v[i];
        const PathVertex& b = v[i + 1];
        const bool stops = a.moveKind == PathVertex::kCut &&
                           (b.moveKind == PathVertex::kRamp || b.moveKind == PathVertex::kRapid);
        if (stops) {
            segments.insert(segments.end(),
                            {point(a), point(a), point(a), point(b), point(b), point(b)});
        } else {
            segments.insert(segments.end(), {point(a), point(b)});
        }
    }
    return segments;
}

} // namespace

void VcarveGenerator::GenGCodeGeometryToScene(ParamF pf)
{
    if (!pathHelper || scene == nullptr)
        return;
    if (pathHelper->vertices.empty()) {
        std::cout << "no valid vertices generated!" << std::flush;
        return;
    }
    const std::vector<PathVertex> kept =
        OffsetEngine::collapseRepeatedRapids(pathHelper->vertices, false);
    // A lone vertex is no move: nothing to show or to file.
    if (kept.size() < 2)
        return;
    const float grey = kept[1].moveKind == PathVertex::kCut ? 220.0f / 255.0f : 135.0f / 255.0f;
    auto* geometry = new AxisGeometry(moveSegments(kept), glm::vec3(grey));
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->childPick = false;
    mesh->name = "gcode_polyline";
    mesh->kind = MeshType::Vector2D;
    mesh->pickable = true;
    // The passes are in the active work coordinates: hung under that
    // system's node they are drawn over the outlines they were made from.
    OffsetEngine::addToActiveCoordinate(*scene, mesh);
    meshIds.push_back(mesh->uuid);
    paramList.push_back(pf.contour);
}

void VcarveGenerator::GenFirstClinestoMeshes()
{
    if (!pathHelper || scene == nullptr)
        return;
    for (Mesh* mesh : OffsetEngine::firstRingLineMeshes(*scene, pathHelper->firstClines))
        previewMeshes.push_back(mesh);
}

// PathGenerator's preview meshes: the result holder's passes published as a
// "gcode_polyline" mesh under the active work coordinate system.
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PreviewPolyline.h"

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <iostream>
#include <stdexcept>

namespace {

// Hands the geometry to a new mesh, puts that under the active coordinate system and returns it so
// the caller can record its uuid.
Mesh* publishPolyline(Scene* scene, const OffsetEngine::PreviewPolyline& line, bool oldest)
{
    // Tested before anything is allocated, so the throw leaves no geometry or mesh behind.
    if (scene == nullptr)
        throw std::runtime_error("The path generator has no scene to show its toolpath in.");
    // Empty lines arrive only from the overload without parameters; the other two return before
    // publishing one.
    auto* geometry =
        line.points.empty() ? new GCodeGeometry() : new GCodeGeometry(line.points, line.colours);
    geometry->updateVBO();
    if (!oldest)
        geometry->vertexCodes = line.markers;
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    OffsetEngine::addToActiveCoordinate(*scene, mesh);
    return mesh;
}

// The vertices to show, or none (with the engine's message) when the
// passes are empty.
bool takeVertices(const std::shared_ptr<PathHelper>& helper, std::vector<PathVertex>& out)
{
    // Without a helper the answer is a silent false; the message is kept for a helper that holds
    // no vertices.
    if (!helper)
        return false;
    // A copy, so the collapsing that follows leaves the helper's own passes as they were built.
    out = helper->vertices;
    if (out.empty()) {
        std::cout << "no valid vertices generated!" << std::flush;
        return false;
    }
    return true;
}

} // namespace

void PathGenerator::genGCodeGeometryToScene(ContourParam param)
{
    std::vector<PathVertex> vertices;
    if (!takeVertices(pathHelper, vertices))
        return;
    const std::vector<PathVertex> kept = OffsetEngine::collapseRepeatedRapids(vertices, false);
    // Estimated from the collapsed vertices, and before the test for an empty line, so
    // processingTime changes even when no mesh is published.
    processingTime = getEstimatedProcessingTimeFromPathvertex(kept, param);
    const OffsetEngine::PreviewPolyline line = OffsetEngine::buildPreviewPolyline(kept, false);
    if (line.points.empty())
        return;
    Mesh* mesh = publishPolyline(scene, line, false);
    generatedParams.push_back(param);
    // The index operator creates the list for this iteration on first use; later meshes of the
    // same iteration are appended to it.
    gcodeMeshesUuidMap[iteration].push_back(mesh->uuid);
}

// Works as the overload above but records into the caller's lists, leaving generatedParams,
// gcodeMeshesUuidMap and processingTime alone. The map key is still the generator's own iteration,
// and the last argument is not read.
void PathGenerator::genGCodeGeometryToSceneNew(ContourParam param, std::vector<std::string>& uuids,
                                               std::vector<ContourParam>& params,
                                               std::map<int, std::vector<std::string>>& uuidMap,
                                               std::vector<std::vector<glm::vec4>>&)
{
    std::vector<PathVertex> vertices;
    if (!takeVertices(pathHelper, vertices))
        return;
    const std::vector<PathVertex> kept = OffsetEngine::collapseRepeatedRapids(vertices, false);
    const OffsetEngine::PreviewPolyline line = OffsetEngine::buildPreviewPolyline(kept, false);
    if (line.points.empty())
        return;
    Mesh* mesh = publishPolyline(scene, line, false);
    uuids.push_back(mesh->uuid);
    params.push_back(param);
    uuidMap[iteration].push_back(mesh->uuid);
}

// The oldest form: it publishes even an empty line, attaches no vertex markers and records the
// uuid without a parameter record.
void PathGenerator::genGCodeGeometryToScene()
{
    std::vector<PathVertex> vertices;
    if (!takeVertices(pathHelper, vertices))
        return;
    const std::vector<PathVertex> kept = OffsetEngine::collapseRepeatedRapids(vertices, true);
    Mesh* mesh = publishPolyline(scene, OffsetEngine::buildPreviewPolyline(kept, true), true);
    gcodeMeshesUuidMap[iteration].push_back(mesh->uuid);
}

glm::vec3 PathGenerator::colorHexToVec3(const char* text)
{
    return OffsetEngine::colorHexToVec3(text);
}

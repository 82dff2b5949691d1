/*
 * Turns the line meshes of the selection into blade moves and a scene preview. A run takes the old
 * preview out, flattens the line meshes to plan outlines, has them merged and ordered by
 * ClipperHelper, plans each resulting ring and collects the moves in pathVertices for publishing.
 * That vector is shared between the steps and parseSelected only appends to it, so generateToScene
 * empties it first. Without a scene nothing is planned or published.
 */
#include "toolpath/special/BladeGenerator.h"

#include "toolpath/special/SpecialPreview.h"

#include "geometry/ClipperHelper.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <glm/vec4.hpp>

namespace {

// Walks the whole subtree: a node that is no line mesh, or has no points, adds nothing itself but
// its children are still visited.
void collectLineOutlines(Mesh* node, const glm::mat4& frame, std::vector<glm::polygon>& out)
{
    if (node == nullptr)
        return;
    if (node->kind == MeshType::Vector2D && node->geometry != nullptr &&
        !node->geometry->position.data.empty()) {
        std::vector<glm::dvec2> points;
        for (const glm::vec3& v : node->geometry->position.data) {
            // The node's own placement applies first, then the frame. Z is dropped afterwards,
            // since the cutting heights come from the knife parameters.
            const glm::vec4 p = frame * node->worldMatrix * glm::vec4(v, 1.0f);
            const glm::dvec2 point(p.x, p.y);
            // Compares with the previous point only, and exactly. (1,2,0) followed by (1,2,5)
            // leaves one point, while a last point equal to the first survives and keeps the
            // outline closed.
            if (points.empty() || points.back() != point)
                points.push_back(point);
        }
        out.emplace_back(points);
    }
    for (Mesh* child : node->children)
        collectLineOutlines(child, frame, out);
}

std::vector<std::vector<glm::polygon>> closedGroups(const Utility::ContourMap& groups)
{
    std::vector<std::vector<glm::polygon>> out;
    for (const auto& entry : groups) {
        std::vector<glm::polygon> group;
        for (const Utility::Ring& ring : entry.second) {
            // Rings A, B, C leave as A, B, C, A, so that the planner also gets the side back to
            // the start. The copy is needed because the map is read-only here, and an empty ring
            // has no front to repeat.
            Utility::Ring closed = ring;
            if (!closed.empty())
                closed.push_back(closed.front());
            group.emplace_back(closed);
        }
        out.push_back(std::move(group));
    }
    return out;
}

Utility::RingList ringsOf(const std::vector<glm::polygon>& polygons)
{
    Utility::RingList rings;
    for (const glm::polygon& polygon : polygons)
        rings.push_back(polygon.points);
    return rings;
}

} // namespace

BladeGenerator::PreviewMap BladeGenerator::generateToScene(ContourParam& param, int& index, bool)
{
    // Must run before a new preview is published, because the same map that names the old meshes
    // is handed to publishPreview.
    SpecialPaths::removePreviousPreviews(scene, gcodeMeshesUuidMap);
    pathVertices.clear();
    operationIndex = 0;
    parseSelected(param);
    index = 0;
    Sigs::get()->sigProgressVisible(false);
    return gcodeMeshesUuidMap;
}

int BladeGenerator::parseSelected(const ContourParam& param)
{
    if (scene == nullptr)
        return 0;
    SpindleParam knife;
    knife.cornerAngle = 15.0;
    // endDepth counts downwards as a positive number: a depth of 3 cuts at Z = -3. The travel
    // height is taken over with its sign.
    knife.cutZ = -static_cast<double>(param.endDepth);
    knife.travelZ = param.startZ;
    knife.angleOffset = 0.0;
    knife.bladeOffset = param.toolRadius;
    knife.startAngleFromPosition = false;
    knife.epsilon = 1e-7;
    const auto groups = groupMeshes(getSelectedMeshesPolygon(selectedMeshes));
    // Groups and rings are planned in the order groupMeshes gives them, and pathVertices keeps
    // that order as one flat list without group limits.
    for (const auto& group : groups) {
        for (const glm::polygon& polygon : group) {
            const std::vector<PathVertex> vertices =
                getProcessedVertices(buildSpindlePath(polygon, knife));
            pathVertices.insert(pathVertices.end(), vertices.begin(), vertices.end());
        }
    }
    genGCodeGeometryToScene(param);
    return 0;
}

std::vector<glm::polygon> BladeGenerator::getSelectedMeshesPolygon(std::vector<Mesh*> meshes) const
{
    std::vector<glm::polygon> out;
    if (scene == nullptr)
        return out;
    const glm::mat4 frame = SpecialPaths::toActiveFrame(*scene);
    for (Mesh* mesh : meshes)
        collectLineOutlines(mesh, frame, out);
    return out;
}

std::vector<std::vector<glm::polygon>>
BladeGenerator::groupMeshes(const std::vector<glm::polygon>& polygons) const
{
    if (polygons.empty())
        return {};
    return closedGroups(
        Utility::ClipperHelper().FlattenNestedGroupsByArea(ringsOf(polygons), true));
}

std::vector<std::vector<glm::polygon>>
BladeGenerator::groupIndependentMeshes(const std::vector<glm::polygon>& polygons) const
{
    if (polygons.empty())
        return {};
    return closedGroups(Utility::ClipperHelper().FlattenNestedGroups(ringsOf(polygons)));
}

std::vector<PathVertex>
BladeGenerator::getProcessedVertices(const std::vector<SpindleMove>& moves) const
{
    std::vector<PathVertex> out;
    out.reserve(moves.size());
    for (const SpindleMove& move : moves) {
        PathVertex v;
        v.x = move.x;
        v.y = move.y;
        v.z = move.z;
        const bool rapid = move.type == SpecialPaths::Travel || move.type == SpecialPaths::Lift;
        v.moveKind = rapid ? PathVertex::kRapid : PathVertex::kCut;
        v.spindleAngle = move.angle;
        v.flag = 0;
        v.attribute = operationIndex;
        out.push_back(v);
    }
    return out;
}

void BladeGenerator::genGCodeGeometryToScene(ContourParam param)
{
    if (scene == nullptr)
        return;
    SpecialPaths::publishPreview(*scene, pathVertices, param, gcodeMeshesUuidMap, processingTime,
                                 SpecialPaths::PreviewRules::Knife, operationIndex);
}

double
BladeGenerator::getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                         ContourParam param) const
{
    return SpecialPaths::estimateMachiningTime(vertices, param);
}

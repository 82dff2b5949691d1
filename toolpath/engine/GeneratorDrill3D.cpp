// The 3D drill: one closed hole of a STEP model drilled in vertical pecks
// at a drill point found from the geometry of the hole's faces, with a
// drill symbol in the scene for the preview.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/HoleSearch.h"
#include "toolpath/engine/LonePeck.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/SceneModels.h"

#include "geometry/Bvh.h"
#include "model/ToolType.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/DrillGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr int kDrillPointPattern = 4;

int vertexFace(const Geometry& geometry, uint32_t vertex)
{
    const std::vector<float>& faces = geometry.face_id.data;
    return vertex < faces.size() ? static_cast<int>(faces[vertex]) : -1;
}

// The face ids from 1 up that name the hole: the selected list and the
// current face.
std::set<int> holeFaceSet(const Mesh& mesh)
{
    std::set<int> ids;
    for (int32_t id : mesh.selectedFaces)
        if (id >= 1)
            ids.insert(id);
    if (mesh.pickedFace >= 1)
        ids.insert(mesh.pickedFace);
    return ids;
}

// Whether the triangle belongs to the mesh's face selection (every
// triangle when there is none).
bool triangleSelected(const Mesh& mesh, uint32_t a, uint32_t b, uint32_t c)
{
    const Geometry& g = *mesh.geometry;
    if (g.face_id.data.empty() || (mesh.pickedFace == -1 && mesh.selectedFaces.empty()))
        return true;
    const uint32_t corners[3] = {a, b, c};
    return std::all_of(std::begin(corners), std::end(corners), [&](uint32_t v) {
        const int face = vertexFace(g, v);
        if (!mesh.selectedFaces.empty())
            return std::find(mesh.selectedFaces.begin(), mesh.selectedFaces.end(), face) !=
                   mesh.selectedFaces.end();
        return face == mesh.pickedFace;
    });
}

bool boxEmptyOnAnAxis(const glm::AABB& box)
{
    return box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z;
}

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// The layers of the drilling depth: count and step, and whether a last
// peck to the full depth follows them (a finishing layer thinner than the
// depth is left to it).
struct PeckPlan
{
    int count = 0;
    float step = 0.0f;
    bool toFullDepth = false;
    double fullDepth = 0.0;
};

// `breakthrough`: how far a through hole is drilled past its bottom (or the
// stock's), so that the drill's full diameter leaves it.
PeckPlan peckPlan(const ContourParam& param, const glm::AABB& holeBox, double breakthrough)
{
    const double holeDepth = std::min(-static_cast<double>(holeBox.min.z),
                                      static_cast<double>(param.measuredDepthLimit));
    const double depth = static_cast<double>(param.positionOffset) + holeDepth + breakthrough;
    const double t = depth - param.startDepth;
    PeckPlan plan;
    plan.count = static_cast<int>(std::ceil(std::abs(t) / std::abs(param.stepDown)));
    plan.fullDepth = t;
    double step = 0.0;
    if (!param.enableLastLayer) {
        step = plan.count > 0 ? std::abs(t) / plan.count : 0.0;
    } else if (param.finishStepDown >= t) {
        plan.count = 1;
        step = t;
    } else {
        step = plan.count > 0 ? std::abs(t - param.finishStepDown) / plan.count : 0.0;
        plan.toFullDepth = true;
    }
    plan.step = static_cast<float>(step);
    return plan;
}

// Whether the hole's faces belong to a closed hole without a floor, by the
// model's current face records.
bool throughHole(Mesh* mesh, const std::set<int>& faces)
{
    if (faces.empty() || !StepFaceSelection::ensureCurrentStepFaceSignatures(mesh))
        return false;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
        if (faces.count(r.faceIndex) != 0 && r.inClosedHole && !r.closedHoleHasFloor)
            return true;
    return false;
}

// The points of the hole's faces in work coordinates, once per index
// entry, and their box; with no face matched the mesh's own box stands for
// the hole, its corners kept in order along mirrored axes.
glm::AABB holePointsOf(Mesh& mesh, const std::set<int>& faces, const glm::mat4& toWork,
                       std::vector<glm::vec3>& points)
{
    const Geometry& g = *mesh.geometry;
    const glm::mat4 m = toWork * mesh.worldMatrix;
    const bool faceIds = !g.face_id.data.empty();
    glm::AABB box;
    for (uint32_t v : g.indices.data) {
        if (v >= g.position.data.size())
            continue;
        if (!faces.empty() && faceIds && faces.count(vertexFace(g, v)) == 0)
            continue;
        points.push_back(transformPoint(m, g.position.data[v]));
        box.extend(points.back());
    }
    if (boxEmptyOnAnAxis(box)) {
        const glm::AABB world = mesh.getWorldBounds();
        glm::vec3 a = transformPoint(toWork, world.min);
        glm::vec3 b = transformPoint(toWork, world.max);
        for (int axis = 0; axis < 3; ++axis)
            if (toWork[axis][axis] == -1.0f)
                std::swap(a[axis], b[axis]);
        box.extend(a);
        box.extend(b);
    }
    return box;
}

// A drill-pointed hole is drilled as deep as the cutter's own point stays
// inside the hole's cone, below its wall's bottom: the box's floor goes
// there.
void lowerToDrillPoint(Mesh& mesh, const std::set<int>& faces, const glm::mat4& toWork,
                       const ContourParam& param, bool pointed, glm::AABB& holeBox)
{
    DrillHoleFit::DrillHole measured;
    if (!DrillHoleFit::measureHole(mesh, std::vector<int32_t>(faces.begin(), faces.end()), toWork,
                                   measured) ||
        !measured.drillPoint)
        return;
    DrillHoleFit::DrillTool tool;
    tool.diameter = 2.0 * param.toolRadius;
    tool.halfAngle = pointed ? param.toolHalfAngle : 0.0;
    holeBox.min.z = -static_cast<float>(
        DrillHoleFit::tipDepth(tool, measured, std::numeric_limits<double>::infinity()));
}

// A face of a closed hole with a finite axis point places the drill
// exactly on the axis, at height `z`: true then.
bool drillOnHoleAxis(Mesh* mesh, const std::set<int>& faces, const glm::mat4& m, float z,
                     glm::vec3& drill)
{
    if (!StepFaceSelection::ensureCurrentStepFaceSignatures(mesh))
        return false;
    // The current records stand in the frame they were made for (the
    // active work system's): back into the model, then as the mesh's
    // vertices into the work system, so the transform is not applied
    // twice.
    const glm::mat4 recordToWork = m * glm::inverse(mesh->stepFaceCache->stepFaceWorldMatrix);
    for (const StepFaceRecord& record : mesh->stepFaceCache->stepFaceWorldRecords) {
        if (faces.count(record.faceIndex) == 0 || !record.inClosedHole ||
            !std::isfinite(record.origin.x) || !std::isfinite(record.origin.y) ||
            !std::isfinite(record.origin.z))
            continue;
        const glm::vec3 axis = transformPoint(recordToWork, record.origin);
        drill = glm::vec3(axis.x, axis.y, z);
        return true;
    }
    return false;
}

} // namespace

// --- PathHelper's member of this topic -------------------------------------

std::vector<PathVertex>
PathHelper::genPathVertexFromPolygons(const std::vector<glm::polygon>& polygons, int type,
                                      glm::vec3 point, double angle, double feed, double offset)
{
    if (type == kDrillPointPattern) {
        PathVertex vertex;
        vertex.x = point.x;
        vertex.y = point.y;
        vertex.z = PathContant::working_height;
        // A NaN counts as a feed.
        vertex.moveKind = feed != 0.0 ? PathVertex::kCut : PathVertex::kRapid;
        vertices.push_back(vertex);
        return vertices;
    }
    for (const glm::polygon& polygon : polygons)
        genPathVertexFromPolygon(polygon, type, angle, feed, offset);
    return vertices;
}

// --- PathGenerator -----------------------------------------------------------

void PathGenerator::getPolysStep3D(const std::vector<Mesh*>& meshes)
{
    polygons.clear();
    bounds = glm::AABB();
    const glm::mat4 toWork = toActiveCoordinate();
    std::function<void(Mesh*)> visit = [&](Mesh* mesh) {
        if (mesh == nullptr)
            return;
        if (mesh->kind == MeshType::StepModel && mesh->geometry != nullptr) {
            const Geometry& g = *mesh->geometry;
            const glm::mat4 m = toWork * mesh->worldMatrix;
            std::vector<glm::vec3> moved;
            moved.reserve(g.position.data.size());
            for (const glm::vec3& p : g.position.data)
                moved.push_back(transformPoint(m, p));
            std::vector<glm::dvec2> run;
            const std::vector<uint32_t>& idx = g.indices.data;
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                if (std::max({idx[t], idx[t + 1], idx[t + 2]}) >= moved.size())
                    continue; // a corner outside the positions names no point
                if (!triangleSelected(*mesh, idx[t], idx[t + 1], idx[t + 2]))
                    continue;
                for (size_t k = 0; k < 3; ++k) {
                    const glm::vec3& p = moved[idx[t + k]];
                    bounds.extend(p);
                    const glm::dvec2 xy(p.x, p.y);
                    if (run.empty() || run.back() != xy)
                        run.push_back(xy);
                }
            }
            if (!moved.empty())
                polygons.emplace_back(run);
        }
        for (Mesh* child : mesh->children)
            visit(child);
    };
    for (Mesh* mesh : meshes)
        visit(mesh);
}

void PathGenerator::FindFarthestPointsForCircularHole(const std::vector<glm::vec3>& points, int& i,
                                                      int& j, double& distance, glm::vec3& centre)
{
    HoleSearch::FarthestPair pair{i, j, 0.0, centre};
    HoleSearch::circularHole(points, pair);
    i = pair.i;
    j = pair.j;
    distance = pair.distance;
    centre = pair.centre;
}

void PathGenerator::FindFarthestPointsForSlantedSemicircle(const std::vector<glm::vec3>& points,
                                                           int& i, int& j, double& distance,
                                                           glm::vec3& centre)
{
    HoleSearch::FarthestPair pair;
    HoleSearch::slantedSemicircle(points, pair);
    i = pair.i;
    j = pair.j;
    distance = pair.distance;
    centre = pair.centre;
}

void PathGenerator::parseDrill3D(Mesh* mesh, const ContourParam& param)
{
    if (mesh == nullptr)
        return;
    getPolysStep3D({mesh});
    if (polygons.empty())
        return;
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();

    const glm::mat4 toWork = toActiveCoordinate();
    const glm::mat4 m = toWork * mesh->worldMatrix;
    const Geometry& g = *mesh->geometry; // a STEP model with geometry, or no polygon
    const std::set<int> faces = holeFaceSet(*mesh);

    std::vector<glm::vec3> holePoints;
    glm::AABB holeBox = holePointsOf(*mesh, faces, toWork, holePoints);

    if (param.toolRadius <= 0.0f || param.stepDown == 0.0f)
        return;
    // Only a drill's point is shorter than its diameter; other cutters
    // drilling a hole cut their full width at the tip.
    const bool pointed = param.toolType == static_cast<int32_t>(ToolType::Drill);
    const double breakthrough =
        pointed && throughHole(mesh, faces)
            ? DrillHoleFit::pointLength(2.0 * param.toolRadius, param.toolHalfAngle)
            : 0.0;
    lowerToDrillPoint(*mesh, faces, toWork, param, pointed, holeBox);
    const PeckPlan plan = peckPlan(param, holeBox, breakthrough);

    std::vector<glm::vec3> work = holePoints;
    if (work.empty())
        for (const glm::vec3& p : g.position.data)
            work.push_back(transformPoint(m, p));
    if (work.empty())
        return;
    glm::vec2 low(work.front());
    glm::vec2 high(work.front());
    for (const glm::vec3& p : work) {
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }

    const HoleSearch::FarthestPair extremes = HoleSearch::searchHole(work, holeBox.getCenter());
    glm::vec3 drill = extremes.centre;
    const double holeSize = extremes.distance;
    const float boxMiddleZ = (holeBox.min.z + holeBox.max.z) * 0.5f;

    const bool onAxis = drillOnHoleAxis(mesh, faces, m, boxMiddleZ, drill);
    if (!onAxis) {
        const double w = HoleSearch::roundToThousandth(high.x - low.x);
        const double h = HoleSearch::roundToThousandth(high.y - low.y);
        if (std::abs(w - 2.0 * h) < 0.01 || std::abs(2.0 * w - h) < 0.01)
            drill.z = boxMiddleZ;
        else if (w != h && !(w > holeSize) && !(h > holeSize))
            drill.z = boxMiddleZ;
    }

    // The pecks, each followed by its retract.
    if (param.retractPosition >= 0 && param.retractPosition <= 2) {
        auto peck = [&](float z) {
            PathContant::working_height = z;
            pathHelper->genPathVertexFromPolygons(polygons, kDrillPointPattern, drill,
                                                  param.parallelAngle, param.toolRadius, 0.0);
            if (param.retractPosition == 0)
                return;
            if (param.retractPosition == 1)
                PathContant::working_height = param.retractZ;
            else
                PathContant::working_height += param.retractDistance;
            pathHelper->genPathVertexFromPolygons(polygons, kDrillPointPattern, drill,
                                                  param.parallelAngle, 0.0, 0.0);
        };
        for (int k = 1; k <= plan.count; ++k)
            peck(-(static_cast<float>(k) * plan.step) - param.startDepth);
        if (plan.toFullDepth)
            peck(static_cast<float>(-plan.fullDepth) - param.startDepth);
        OffsetEngine::closeLonePeck(pathHelper->vertices);
    }

    // The symbol, lowered into the hole when the model has no surface
    // above the drill point.
    const std::shared_ptr<BVHImp::BVH> models =
        BVHImp::BVH::createFrom(scene, OffsetEngine::all3DModelMeshes(*scene));
    if (!models)
        return;
    const glm::mat4 node = OffsetEngine::activeCoordinateMatrix(*scene);
    glm::vec4 above = node * glm::vec4(drill, 1.0f);
    above.z = node[2][2] < 0.0f ? -100000.0f : 100000.0f;
    glm::ray ray;
    ray.origin = glm::vec3(toWork * above);
    ray.direction = glm::vec3(0.0f, 0.0f, -1.0f);
    float t = 0.0f;
    const bool hit = models->IntersectCPU(ray, &t);
    const float height = holeBox.max.z - holeBox.min.z;
    const bool lowered = height >= 1e-6f && (!hit || drill.z > ray.origin.z - t);

    auto* symbol =
        new Mesh(new DrillGeometry(2.0f * param.toolRadius * 0.5f),
                 new MeshBasicMaterial(glm::vec3(0.0f, 1.0f, 1.0f), ""), MeshType::Model);
    symbol->kind = MeshType::ToolpathPart;
    symbol->setPosWorld(glm::vec3(drill.x, drill.y, lowered ? drill.z - height * 0.5f : drill.z));
    OffsetEngine::addToActiveCoordinate(*scene, symbol);
    gcodeMeshesUuidMap[0].push_back(symbol->uuid);
    generatedParams.push_back(param);
    genGCodeGeometryToScene(param);
}

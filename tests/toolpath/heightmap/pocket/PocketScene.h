#pragma once
// Scenes of the 3D pocket tests, made in code: a work coordinate system
// (moved where a test says), plain model boxes, and STEP-like models built
// face by face (per-vertex face ids, current face records and neighbour
// lists) whose face questions a fake table answers from that data.

#include "tests/toolpath/engine/ProgressLog.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pockettest {

class ReadablePocket : public Pocket3DGenerator
{
public:
    using Pocket3DGenerator::engine;
    using Pocket3DGenerator::fbvh;
    using Pocket3DGenerator::Pocket3DGenerator;
    using Pocket3DGenerator::previewMap;
    using Pocket3DGenerator::processingTime;
    using Pocket3DGenerator::progressStep;
};

// Half the absolute shoelace sum of a polygon's points, in double.
inline double areaOf(const glm::polygon& polygon)
{
    const std::vector<glm::dvec2>& p = polygon.points;
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::dvec2& a = p[i];
        const glm::dvec2& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) * 0.5;
}

// A model built face by face. Every triangle has its own three vertices,
// so each vertex carries exactly one face id.
class FaceModel
{
public:
    // Adds a face of triangles (three corners each) and returns its id.
    int32_t face(const std::vector<glm::vec3>& corners, int32_t surfaceKind = 0)
    {
        const int32_t id = int32_t(faces.size()) + 1;
        faces.push_back({corners, surfaceKind});
        return id;
    }
    // A planar quad a-b-c-d (counter-clockwise seen from its normal side).
    int32_t quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
    {
        return face({a, b, c, a, c, d});
    }

    // The mesh (kind 1024 unless told) with its records in the work frame
    // as given (tests keep the mesh where its frame is) and its neighbours:
    // faces sharing two corner positions.
    Mesh* build(int32_t kind = MeshType::StepModel) const
    {
        auto* geometry = new Geometry();
        for (std::size_t f = 0; f < faces.size(); ++f)
            for (const glm::vec3& p : faces[f].corners) {
                geometry->indices.data.push_back(uint32_t(geometry->position.data.size()));
                geometry->position.data.push_back(p);
                geometry->face_id.data.push_back(float(f + 1));
            }
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), kind);
        mesh->kind = kind;
        mesh->stepFaceCount = int32_t(faces.size());
        for (std::size_t f = 0; f < faces.size(); ++f)
            mesh->stepFaceCache->stepFaceWorldRecords.push_back(record(f));
        mesh->stepFaceCache->stepFaceRecords = mesh->stepFaceCache->stepFaceWorldRecords;
        mesh->stepFaceCache->stepFaceWorldRecordsValid = true;
        for (std::size_t f = 0; f < faces.size(); ++f) {
            std::vector<int32_t> next;
            for (std::size_t g = 0; g < faces.size(); ++g)
                if (g != f && shared(faces[f].corners, faces[g].corners) >= 2)
                    next.push_back(int32_t(g + 1));
            mesh->stepFaceCache->stepFaceNeighbours.push_back(next);
        }
        return mesh;
    }

private:
    struct Face
    {
        std::vector<glm::vec3> corners;
        int32_t surfaceKind;
    };

    StepFaceRecord record(std::size_t f) const
    {
        const std::vector<glm::vec3>& c = faces[f].corners;
        StepFaceRecord r;
        r.faceIndex = int32_t(f + 1);
        r.surfaceKind = faces[f].surfaceKind;
        glm::vec3 normal(0.0f);
        glm::vec3 sum(0.0f);
        r.zMin = 1e30;
        r.zMax = -1e30;
        for (std::size_t k = 0; k + 2 < c.size(); k += 3)
            normal += glm::cross(c[k + 1] - c[k], c[k + 2] - c[k]);
        for (const glm::vec3& p : c) {
            sum += p;
            r.zMin = std::min(r.zMin, double(p.z));
            r.zMax = std::max(r.zMax, double(p.z));
        }
        r.axis = glm::length(normal) > 0.0f ? glm::normalize(normal) : normal;
        r.centroid = sum / float(c.size());
        return r;
    }
    static int shared(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b)
    {
        std::set<std::tuple<float, float, float>> left;
        for (const glm::vec3& p : a)
            left.insert({p.x, p.y, p.z});
        std::set<std::tuple<float, float, float>> common;
        for (const glm::vec3& p : b)
            if (left.count({p.x, p.y, p.z}) != 0)
                common.insert({p.x, p.y, p.z});
        return int(common.size());
    }

    std::vector<Face> faces;
};

// The faces of an axis-aligned box from lo to hi: bottom, top, then the
// walls at y = lo, x = hi, y = hi, x = lo (outward normals).
inline void boxFaces(FaceModel& model, const glm::vec3& lo, const glm::vec3& hi)
{
    const glm::vec3 p000(lo.x, lo.y, lo.z), p100(hi.x, lo.y, lo.z), p110(hi.x, hi.y, lo.z),
        p010(lo.x, hi.y, lo.z), p001(lo.x, lo.y, hi.z), p101(hi.x, lo.y, hi.z),
        p111(hi.x, hi.y, hi.z), p011(lo.x, hi.y, hi.z);
    model.quad(p000, p010, p110, p100);
    model.quad(p001, p101, p111, p011);
    model.quad(p000, p100, p101, p001);
    model.quad(p100, p110, p111, p101);
    model.quad(p110, p010, p011, p111);
    model.quad(p010, p000, p001, p011);
}

// Answers the STEP face questions from the records set in code: records
// are current when there are any, and each STEP mesh with committed faces
// gives the units `units` lists for it (by default one unit of all its
// committed faces, with their height range).
struct FakeFaceTable
{
    FakeFaceTable() : scoped(table()) {}

    HeightMapServices table()
    {
        HeightMapServices t;
        t.stepFaceCurrent = [this](Mesh* mesh) {
            ++currentCalls;
            if (throwOnCurrent)
                throw std::runtime_error("face data unreadable");
            return mesh != nullptr && !mesh->stepFaceCache->stepFaceWorldRecords.empty();
        };
        t.pocketUnits = [this](const std::vector<Mesh*>& meshes, bool) {
            std::vector<StepFaceSelection::StepFaceProcessingUnit> out;
            for (Mesh* mesh : meshes) {
                const auto scripted = units.find(mesh);
                if (scripted != units.end()) {
                    out.insert(out.end(), scripted->second.begin(), scripted->second.end());
                    continue;
                }
                std::vector<int32_t> faces = mesh->selectedFaces;
                if (faces.empty() && mesh->pickedFace >= 1)
                    faces.push_back(mesh->pickedFace);
                if (!faces.empty())
                    out.push_back(unitOf(mesh, faces));
            }
            return out;
        };
        return t;
    }

    // A unit of the faces with the height range of their records.
    static StepFaceSelection::StepFaceProcessingUnit unitOf(Mesh* mesh,
                                                            const std::vector<int32_t>& faces)
    {
        StepFaceSelection::StepFaceProcessingUnit u;
        u.mesh = mesh;
        u.faceIds = faces;
        u.zMin = 1e30;
        u.zMax = -1e30;
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
            if (std::find(faces.begin(), faces.end(), r.faceIndex) != faces.end()) {
                u.zMin = std::min(u.zMin, r.zMin);
                u.zMax = std::max(u.zMax, r.zMax);
                u.hasZRange = true;
            }
        return u;
    }

    std::map<Mesh*, std::vector<StepFaceSelection::StepFaceProcessingUnit>> units;
    bool throwOnCurrent = false;
    int currentCalls = 0;
    ScopedHeightMapServices scoped;
};

struct PocketScene : heightmaptest::HeightmapScene
{
    // A mesh under the work frame; the scene owns it.
    Mesh* underFrame(Mesh* mesh)
    {
        scene.addToCoordinate(mesh);
        return mesh;
    }
    Mesh* box(const glm::vec3& lo, const glm::vec3& hi)
    {
        return underFrame(heightmaptest::boxMesh(lo, hi));
    }
    // Moves the work coordinate system by `offset` (world).
    void moveFrame(const glm::vec3& offset)
    {
        Mesh* node = scene.getCoordinateById(coordinateId);
        node->setTransform(glm::translate(glm::mat4(1.0f), offset), true);
        // The frame's tree follows it.
        node->traverse([](Mesh* mesh) { mesh->syncTransform(); });
        node->updateBoundingBox();
    }

    // A flat 2 mm cutter, 1 mm step-down, offset rings, start depth 0.
    static ContourParam flatRecord()
    {
        ContourParam p;
        p.toolType = 1;
        p.toolRadius = 1.0f;
        p.tipRadius = 0.0f;
        p.stepDown = 1.0f;
        p.stepOver = 40.0;
        p.safeZ = 10.0f;
        p.startZ = 10.0f;
        p.feedRate = 600.0f;
        p.plungeFeedRate = 300.0f;
        p.maxFeedRate = 3000.0;
        p.contourType = 4;
        p.pathOrder = 1;
        p.nToolContainment = 0;
        p.startDepth = 0.0f;
        return p;
    }

    std::vector<Mesh*> previews(const Pocket3DGenerator::PreviewMap& map)
    {
        std::vector<Mesh*> out;
        for (const auto& entry : map)
            for (const std::string& id : entry.second)
                out.push_back(scene.getMeshById(id));
        return out;
    }

    // The feed moves the previews draw, each from its start to its end.
    std::vector<std::pair<glm::vec3, glm::vec3>>
    feedSegments(const Pocket3DGenerator::PreviewMap& map)
    {
        std::vector<std::pair<glm::vec3, glm::vec3>> out;
        const glm::vec3 feed(0, 0, 1);
        for (Mesh* shown : previews(map)) {
            const auto* g = dynamic_cast<const GCodeGeometry*>(shown->geometry.get());
            if (g == nullptr)
                continue;
            const std::vector<glm::vec3>& p = g->position.data;
            for (std::size_t k = 1; k < p.size(); ++k)
                if (g->color.data[k] == feed && p[k] != p[k - 1])
                    out.emplace_back(p[k - 1], p[k]);
        }
        return out;
    }

    FakeFaceTable faces;
    ReadablePocket pocket{&scene};
    enginetest::ProgressLog progress;
};

} // namespace pockettest

// LoadingManager::loadStep: the group of a STEP model with its face mesh
// (carrying the per-face records) and its edge lines, built from the
// collected data of the STEP reader.

#include "import/LoadingManager.h"

#include "cad/step/StepMeshData.h"
#include "geometry/FileHelper.h"
#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "render/core/StepBoundaryMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <memory>

namespace {

// Consumes part of its input: the face records and neighbours are moved out of faces, so the
// caller must not read them afterwards. The vertex, normal and index arrays are only handed to
// setData. The caller owns the returned mesh.
Mesh* newStepFaceMesh(TriangleData& faces)
{
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(faces.vertices);
    geometry->normal.setData(faces.normals);
    geometry->uv.setData(faces.uvs);
    if (!faces.indices.empty())
        geometry->indices.setData(faces.indices);
    geometry->face_id.setData(faces.faceIds);
    auto material = std::make_unique<MatcapMaterial>();
    auto mesh = std::make_unique<Mesh>(geometry.release(), material.release(), MeshType::Model);
    mesh->kind = MeshType::StepModel;
    mesh->name = "Faces";
    // The count is the largest face id, not the number of entries: ids 1, 1, 2, 3 give 3, and an
    // empty list gives 0. Ids arrive as floats, one of the vertex attributes, and are cut to
    // integers here.
    int32_t largest = 0;
    for (float id : faces.faceIds)
        largest = std::max(largest, static_cast<int32_t>(id));
    mesh->stepFaceCount = largest;
    StepFaceCache& cache = *mesh->stepFaceCache;
    // Move first, then copy from the cache: after this line faces.faceRecords no longer holds the
    // records, so the world copy has to come from stepFaceRecords.
    cache.stepFaceRecords = std::move(faces.faceRecords);
    // The world copy is rebuilt under the mesh's transform by the first
    // query that needs it.
    cache.stepFaceWorldRecords = cache.stepFaceRecords;
    cache.stepFaceWorldRecordsValid = false;
    cache.stepFaceNeighbours = std::move(faces.faceNeighbours);
    return mesh.release();
}

// Takes its data const because, unlike the face mesh, it keeps no records and moves nothing out.
// Indices are set only when the reader supplied some. The caller owns the result.
Mesh* newStepEdgeMesh(const TriangleData& edges)
{
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(edges.vertices);
    if (!edges.indices.empty())
        geometry->indices.setData(edges.indices);
    geometry->drawMode = Geometry::kLines;
    auto material = std::make_unique<StepBoundaryMaterial>(1.0f);
    auto mesh = std::make_unique<Mesh>(geometry.release(), material.release(), MeshType::Model);
    mesh->kind = MeshType::StepEdges;
    mesh->name = "Edges";
    return mesh.release();
}

} // namespace

std::vector<Mesh*> LoadingManager::loadStep(const std::wstring& path)
{
    return reportFailure([&]() -> std::vector<Mesh*> {
        const std::string utf8 = Utility::wideToUtf8(path);
        TriangleData faces;
        TriangleData edges;
        // Both sets are filled before any mesh exists, so a throw from the reader leaves no
        // half-built group behind.
        readStepMeshData(utf8, faces, edges);
        auto group = std::make_unique<Mesh>(std::string(), nullptr, MeshType::Model);
        group->kind = MeshType::StepModel;
        group->childPick = true;
        group->name = utf8;
        // Either child may be absent: a model with edges but no face vertices gives a group with
        // the edge mesh alone. With neither, the empty group is still returned, whereas loadDxf
        // throws when it has no groups.
        if (!faces.vertices.empty()) {
            std::unique_ptr<Mesh> faceMesh(newStepFaceMesh(faces));
            group->add(faceMesh.release());
        }
        if (!edges.vertices.empty()) {
            std::unique_ptr<Mesh> edgeMesh(newStepEdgeMesh(edges));
            group->add(edgeMesh.release());
        }
        return {group.release()};
    });
}

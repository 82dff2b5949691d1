// Scene meshes to face patches and STL models, and face patches to a mesh.

#include "toolpath/slicing/ShellMeshConversions.h"

#include "toolpath/slicing/shell/FacePatchBuild.h"
#include "toolpath/slicing/shell/WorldStlTriangles.h"

#include "geometry/StlModel.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace ShellMeshConversions {

void recoverFacePatches(const std::vector<Mesh*>& meshes, std::vector<TriangleData>& out)
{
    // Cleared before the loop, so the linking at the end sees only patches from this call.
    out.clear();
    for (const Mesh* mesh : meshes) {
        // The tests run left to right: the pointer is checked before anything is read through it.
        if (!mesh || !mesh->geometry || mesh->kind != MeshType::StepModel)
            continue;
        const Geometry& geometry = *mesh->geometry;
        const std::vector<uint32_t>& indices = geometry.indices.data;
        // A mesh whose index count does not fit a signed 32-bit integer is skipped whole, not cut
        // short.
        if (indices.empty() || geometry.position.data.empty() ||
            indices.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
            continue;
        FacePatchBuild::appendFacePatches(geometry.position.data, indices, geometry.face_id.data,
                                          mesh->worldMatrix, out);
    }
    // Linked once, after the loop, since a patch's neighbour may come from a mesh later in the
    // list.
    FacePatchBuild::linkNeighbours(out);
}

Mesh* facePatchesToMesh(const std::vector<TriangleData>& patches)
{
    FacePatchBuild::FlatPatches flat = FacePatchBuild::flattenPatches(patches);
    // The unique_ptr owns the geometry while its buffers are filled and built, so an exception
    // there frees it; ownership is released only for the Mesh constructor.
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(flat.positions);
    geometry->indices.setData(flat.indices);
    geometry->normal.setData(flat.normals);
    geometry->drawMode = Geometry::kTriangles;
    geometry->generate(true, false);
    auto* mesh = new Mesh(geometry.release(), nullptr, MeshType::Model);
    mesh->worldMatrix = glm::mat4(1.0f);
    return mesh;
}

void meshesToStlModel(const std::vector<Mesh*>& meshes, StlModel& model)
{
    // Triangles gather in a local list and move into the model after the last mesh, which is what
    // keeps the model intact when a mesh throws halfway.
    std::vector<Triangle_T> triangles;
    for (const Mesh* mesh : meshes)
        if (mesh && mesh->geometry)
            WorldStlTriangles::appendTriangles(mesh->geometry->getTriangleList(), mesh->worldMatrix,
                                               triangles);
    model.triangles = std::move(triangles);
    if (!model.triangles.empty())
        model.getBndBox();
}

} // namespace ShellMeshConversions

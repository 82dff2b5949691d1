// The slicer's conversions for the shell building: thin calls into
// ShellMeshConversions.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/ShellMeshConversions.h"

void MeshSlicer::RecoverTriangleDatasFromMeshes(const std::vector<Mesh*>& meshes,
                                                std::vector<TriangleData>& patches)
{
    ShellMeshConversions::recoverFacePatches(meshes, patches);
}

Mesh* MeshSlicer::TriangleDatasToMesh(const std::vector<TriangleData>& patches)
{
    return ShellMeshConversions::facePatchesToMesh(patches);
}

void MeshSlicer::MeshsToStlModel(const std::vector<Mesh*>& meshes, StlModel& model)
{
    ShellMeshConversions::meshesToStlModel(meshes, model);
}

void MeshSlicer::MeshToStlModel(Mesh* mesh, StlModel& model)
{
    ShellMeshConversions::meshesToStlModel({mesh}, model);
}

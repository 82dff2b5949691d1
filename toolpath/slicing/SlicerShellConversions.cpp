// The slicer's shell building and its conversions: thin calls into
// OuterShellBuild and ShellMeshConversions.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/OuterShellBuild.h"
#include "toolpath/slicing/ShellMeshConversions.h"

// The member mesh is replaced only by a non-null shell. When build returns null, the previous mesh
// stays in place and the caller gets null; otherwise the member and the result point to the same
// object.
Mesh* MeshSlicer::processOriMeshs(const std::vector<Mesh*>& meshes)
{
    Mesh* shell = OuterShellBuild::build(meshes);
    if (shell)
        mesh = shell;
    return shell;
}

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
    // The braces make a temporary one-element vector that lives until the call returns. The
    // pointer goes in unchecked, so a null mesh still counts as one element.
    ShellMeshConversions::meshesToStlModel({mesh}, model);
}

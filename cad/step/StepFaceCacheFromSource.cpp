// The face cache rebuild after a scene load: per STEP face mesh, from the
// source file when it is there, from the triangles otherwise.

#include "cad/step/StepFaceCacheRebuild.h"

#include "cad/step/StepFaceDataBuild.h"
#include "cad/step/StepLibraryFailure.h"
#include "cad/step/StepSourceReread.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"

#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <exception>
#include <iostream>

namespace StepFaceSelection {

namespace {

bool rebuildFromShape(Mesh* mesh, const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    if (faceMap.IsEmpty())
        return false;
    StepFaceSelectionData data = buildStepFaceSelectionData(faceMap, edgeMap, nullptr);
    if (data.faces.empty() || data.faceNeighbours.empty())
        return false;
    // Fewer faces than the stored triangles name: the file has changed.
    if (mesh->stepFaceCount > 0 &&
        static_cast<std::size_t>(mesh->stepFaceCount) > data.faces.size())
        return false;
    return installStepFaceCache(mesh, std::move(data.faces), std::move(data.faceNeighbours));
}

bool rebuildOneMesh(Mesh* mesh)
{
    const StepFaceCache& cache = *mesh->stepFaceCache;
    if ((!cache.stepFaceRecords.empty() || !cache.stepFaceWorldRecords.empty()) &&
        !cache.stepFaceNeighbours.empty())
        return ensureCurrentStepFaceSignatures(mesh);
    StepSourceFile state = StepSourceFile::Absent;
    const TopoDS_Shape shape = readOwnerStepSource(mesh, state);
    if (state == StepSourceFile::Absent)
        return rebuildStepFaceCacheFromMesh(mesh);
    if (state != StepSourceFile::Regular || shape.IsNull())
        return false;
    return rebuildFromShape(mesh, shape);
}

} // namespace

bool rebuildStepFaceCacheFromSource(Mesh* root)
{
    std::vector<Mesh*> meshes;
    collectStepMeshesRecursive(root, meshes);
    if (meshes.empty())
        return false;
    bool all = true;
    for (Mesh* mesh : meshes) {
        // One mesh's failure, thrown or not, leaves the others to be rebuilt;
        // every step before installing leaves the mesh untouched.
        bool ok = false;
        try {
            ok = rebuildOneMesh(mesh);
        } catch (const std::exception& e) {
            std::cerr << "STEP face data of " << ownerStepSourcePath(mesh)
                      << " not rebuilt: " << e.what() << std::endl;
        } catch (const Standard_Failure& failure) {
            std::cerr << "STEP face data of " << ownerStepSourcePath(mesh)
                      << " not rebuilt: " << stepLibraryFailureText(failure) << std::endl;
        }
        all = all && ok;
    }
    return all;
}

} // namespace StepFaceSelection

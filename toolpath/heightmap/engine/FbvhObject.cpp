// The engine object: construction, the meshes of the second tree and the
// per-sample output lists.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "toolpath/heightmap/engine/ClCall.h"

#include "geometry/Bvh.h"

#include <utility>

namespace fbvh {

FBVH::FBVH() = default;

FBVH::~FBVH() = default;

// A null target keeps the scene stored by an earlier call. The old tree is dropped before the
// scene check, so without any scene the engine ends up with no tree.
void FBVH::rebuildMeshBvh(Scene* target, const std::vector<Mesh*>& meshes)
{
    if (target)
        scene = target;
    meshBvh.reset();
    if (!scene)
        return;
    meshBvh = BVHImp::BVH::createFrom(scene, meshes);
    // A processor device's queries run on the processor's own walk
    // (FbvhSafeHeight.cpp): the tree is not copied to it.
    if (meshBvh && !clcall::deviceIsProcessor())
        meshBvh->initGPU();
}

// An empty list returns before anything changes, so the previous scene and tree stay in use.
void FBVH::setMesh3DPocket(Scene* target, const std::vector<Mesh*>& meshes)
{
    if (meshes.empty())
        return;
    rebuildMeshBvh(target, meshes);
}

void FBVH::setMesh3DPocket(Scene* target, Mesh* mesh)
{
    if (!mesh)
        return;
    rebuildMeshBvh(target, {mesh});
}

// Only stores the scene and mesh pointers; the tree is built later by initResidualMaterialsMeshs,
// so the meshes must still exist then.
void FBVH::setResidualMaterialsMeshs(Scene* target, const std::vector<Mesh*>& meshes)
{
    if (target)
        scene = target;
    residualMaterialsMeshs = meshes;
}

void FBVH::setAllMeshs(Scene* target, const std::vector<Mesh*>& meshes)
{
    if (target)
        scene = target;
    allMeshs = meshes;
}

void FBVH::initResidualMaterialsMeshs()
{
    if (!residualMaterialsMeshs.empty())
        rebuildMeshBvh(nullptr, residualMaterialsMeshs);
}

// Replaces the same meshBvh that the pocket and residual meshes use, so the last successful build
// decides what queries see.
void FBVH::initAllMeshs()
{
    if (!allMeshs.empty())
        rebuildMeshBvh(nullptr, allMeshs);
}

void FBVH::ReleaseGPU()
{
    if (meshBvh)
        meshBvh->releaseGPU();
}

// Adds one entry to each of the six lists, so one index addresses the same sample in all of them.
void FBVH::emplace_back_Data(int, const bvh::Vector<float, 3>& position, const double&,
                             const int& flag, const unsigned& zFlag,
                             const bvh::Vector<float, 3>& rayPosition, const double& speed,
                             LocationIndex location)
{
    pathVertex.emplace_back(position.x, position.y, position.z, 0.1f);
    pathFlags.push_back(flag);
    pathZFlags.push_back(zFlag);
    rayPathVertex.push_back(rayPosition);
    speeds.push_back(speed);
    // Taken after the push: the third sample gets index 2.
    location.vertexIndex = int32_t(pathVertex.size() - 1);
    // The stock box can only clear a nonzero inside mark; a sample already marked 0 stays 0.
    if (checkStockBox && location.inside != 0)
        location.inside = localStockBox.contain(position) ? 1 : 0;
    locationIndexes.push_back(location);
}

void FBVH::clearData()
{
    pathVertex.clear();
    rayPathVertex.clear();
    pathFlags.clear();
    pathZFlags.clear();
    speeds.clear();
    locationIndexes.clear();
}

} // namespace fbvh

#include "cad/step/selection/HolePickFromAbove.h"

#include "cad/step/selection/HoleFeatures.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/TopViewHoles.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StepFaceSelection {

namespace {

bool holeSessionRuns()
{
    const int32_t kind = stepFaceChooseState().chooseSessionKind;
    return kind == StepFaceChooseSessionKind::ThreadHole ||
           kind == StepFaceChooseSessionKind::ThreadWall;
}

std::vector<TopViewCircularHoleFeature> holesOf(Mesh* mesh)
{
    if (!mesh || mesh->kind != MeshType::StepModel)
        return {};
    // The walk reaches down from a model's group to its face meshes: only
    // the mesh's own holes have its face ids.
    std::vector<TopViewCircularHoleFeature> holes =
        collectTopViewCircularHoleFeaturesFromObjects({mesh->uuid});
    holes.erase(std::remove_if(holes.begin(), holes.end(),
                               [&](const TopViewCircularHoleFeature& hole) {
                                   return hole.meshUuid != mesh->uuid;
                               }),
                holes.end());
    return holes;
}

// The first bore wall of the hole face `faceId` belongs to, else 0.
int32_t boreWallOf(Mesh* mesh, int32_t faceId)
{
    const std::vector<HoleFeature> holes = holeFeatures(mesh);
    const HoleFeature* hole = holeWithFace(holes, faceId);
    return hole && !hole->boreFaceIds.empty() ? hole->boreFaceIds.front() : 0;
}

// Whether the face is one of a hole's (its bore, floor, point, ring or
// cone, or a blind hole's floor).
bool isHoleFace(Mesh* mesh, int32_t faceId)
{
    if (faceId < 1)
        return false;
    if (boreWallOf(mesh, faceId) > 0)
        return true;
    for (const TopViewCircularHoleFeature& hole : holesOf(mesh))
        if (std::binary_search(hole.faceIds.begin(), hole.faceIds.end(), faceId) ||
            std::binary_search(hole.bottomFaceIds.begin(), hole.bottomFaceIds.end(), faceId))
            return true;
    return false;
}

} // namespace

int32_t holeFaceForFloorPick(Mesh* mesh, int32_t faceId)
{
    if (faceId < 1)
        return faceId;
    // Any face of a hole (its floor, its drill point, a counterbore's ring
    // or wall, a countersink) stands for the hole, which is its bore.
    if (const int32_t wall = boreWallOf(mesh, faceId); wall > 0)
        return wall;
    for (const TopViewCircularHoleFeature& hole : holesOf(mesh))
        if (hole.blind && !hole.faceIds.empty() &&
            std::binary_search(hole.bottomFaceIds.begin(), hole.bottomFaceIds.end(), faceId))
            return hole.faceIds.front();
    return faceId;
}

int32_t holeFaceUnderRay(Mesh* mesh, const glm::vec3& near, const glm::vec3& far)
{
    const glm::vec3 direction = far - near;
    if (!(direction.z < 0.0f))
        return 0;
    int32_t best = 0;
    double narrowest = std::numeric_limits<double>::infinity();
    for (const TopViewCircularHoleFeature& hole : holesOf(mesh)) {
        if (!hole.centerValid || hole.faceIds.empty() || !(hole.diameter < narrowest))
            continue;
        const double t = (hole.topZ - near.z) / direction.z;
        const double x = near.x + t * direction.x;
        const double y = near.y + t * direction.y;
        if (std::hypot(x - hole.centerX, y - hole.centerY) < 0.5 * hole.diameter) {
            best = hole.faceIds.front();
            narrowest = hole.diameter;
        }
    }
    if (const int32_t wall = best > 0 ? boreWallOf(mesh, best) : 0; wall > 0)
        return wall;
    return best;
}

void redirectHolePicks(std::vector<Mesh*>& candidates, const std::vector<Mesh*>& models,
                       const glm::vec3& near, const glm::vec3& far)
{
    if (!holeSessionRuns())
        return;
    bool stepCandidate = false;
    for (Mesh* mesh : candidates)
        if (mesh && mesh->kind == MeshType::StepModel) {
            stepCandidate = true;
            mesh->pickedFace = holeFaceForFloorPick(mesh, mesh->pickedFace);
            // A narrow opening is a few pixels across: the pick may land on
            // the face round it, though the click's ray goes into the hole.
            if (!isHoleFace(mesh, mesh->pickedFace))
                if (const int32_t wall = holeFaceUnderRay(mesh, near, far); wall > 0)
                    mesh->pickedFace = wall;
        }
    if (stepCandidate)
        return;
    for (Mesh* mesh : models)
        if (const int32_t wall = holeFaceUnderRay(mesh, near, far); wall > 0) {
            mesh->pickedFace = wall;
            candidates.insert(candidates.begin(), mesh);
            return;
        }
}

} // namespace StepFaceSelection

// The face selection of the main pocket roughing, adjusted against the
// hole analysis: holes other operations machine leave it, the automatic
// horizontal kind keeps only large holes' floors, and small rounded edges
// leave the automatic curved and sloped kinds.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"
#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

using StepFaceSelection::StepFaceSignature;

// Radii at or below the first bound count as unusable; a group is small only below the second.
constexpr double kLeastFilletRadius = 0.01;
constexpr double kSmallFilletBelow = 0.5;

// What the faces sharing one fillet group id have in common. Once consistent turns false it stays
// so, and a single odd face therefore disqualifies the whole group.
struct FilletGroup
{
    bool seen = false;
    bool consistent = true;
    int32_t kind = 0;
    double maxRadius = 0.0;
};

using FaceTable = std::unordered_map<int32_t, StepFaceSignature>;
using FilletGroups = std::unordered_map<int32_t, FilletGroup>;

void summarise(FilletGroup& group, const StepFaceSignature& face)
{
    // The first face sets the group's kind and later ones must match it.
    if (group.seen) {
        if (face.filletKind != group.kind)
            group.consistent = false;
    } else {
        group.seen = true;
        group.kind = face.filletKind;
    }
    // A face without a valid fillet spoils the group, and its radius is not looked at.
    if (face.filletKind == 0 || !face.filletValid) {
        group.consistent = false;
        return;
    }
    if (!std::isfinite(face.filletRadius) || face.filletRadius <= kLeastFilletRadius)
        group.consistent = false;
    else
        group.maxRadius = std::max(group.maxRadius, face.filletRadius);
}

// A face of a whole, consistent fillet group whose largest radius is
// below half a millimetre.
bool isSmallFilletFace(const FaceTable& faces, const FilletGroups& groups, int32_t faceId)
{
    const auto face = faces.find(faceId);
    if (face == faces.end() || face->second.filletKind == 0 || face->second.filletGroupId <= 0)
        return false;
    const auto group = groups.find(face->second.filletGroupId);
    if (group == groups.end())
        return false;
    const FilletGroup& g = group->second;
    // The 0.001 margin keeps borderline radii out: 0.498 counts as small, while 0.4995 becomes
    // 0.5005 and does not.
    return g.seen && g.consistent && std::isfinite(g.maxRadius) &&
           g.maxRadius > kLeastFilletRadius && g.maxRadius + 0.001 < kSmallFilletBelow;
}

// Takes the small fillet faces out of every entry whose mesh has usable
// face signatures.
void dropSmallFillets(StepFaceSelectionMap& selection)
{
    Scene* scene = PocketRoughObjects::mainScene();
    if (scene == nullptr)
        return;
    const HeightMapServices& services = HeightMapServices::get();
    for (auto it = selection.begin(); it != selection.end();) {
        Mesh* mesh = scene->getMeshById(it->first);
        // Without usable signatures nothing can be judged, so the entry stays whole and the
        // iterator is moved on by hand.
        if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
            !services.ensureCurrentStepFaceSignatures(mesh)) {
            ++it;
            continue;
        }
        FaceTable faces;
        FilletGroups groups;
        // Both tables must be complete before any face is tested, because a later signature can
        // still make a group inconsistent or raise its radius.
        for (const StepFaceSignature& s : services.collectStepFaceSignatures(mesh)) {
            if (s.faceId >= 1)
                faces[s.faceId] = s;
            if (s.filletGroupId >= 1)
                summarise(groups[s.filletGroupId], s);
        }
        std::vector<int>& ids = it->second;
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](int id) { return isSmallFilletFace(faces, groups, id); }),
                  ids.end());
        // A mesh whose selected faces were all small fillets drops out of the selection
        // altogether.
        it = it->first.empty() || ids.empty() ? selection.erase(it) : std::next(it);
    }
}

} // namespace

bool PocketRoughBuilder::hasValidFaceSelection(const StepFaceSelectionMap& selection)
{
    return std::any_of(selection.begin(), selection.end(), [](const auto& entry) {
        return !entry.first.empty() && !entry.second.empty();
    });
}

StepFaceSelectionMap PocketRoughBuilder::buildAdjustedSavedRoughFaceSelection(
    const StepFaceSelectionMap& selection, const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    using namespace PocketRoughFaceMaps;
    // Merging into an empty map makes a sorted copy without unusable entries, and the caller's
    // selection stays untouched.
    StepFaceSelectionMap result;
    mergeFaceSelectionMap(result, selection);
    removeFaceSelection(result, snapshot.roughExcludedFaceSelection);
    return result;
}

StepFaceSelectionMap PocketRoughBuilder::buildAdjustedAutomaticRoughFaceSelection(
    const StepFaceSelectionMap& selection, StepFaceSelection::Pocket3DAutoFaceSelectionKind kind,
    const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    using namespace PocketRoughFaceMaps;
    StepFaceSelectionMap result;
    mergeFaceSelectionMap(result, selection);
    // Only these two kinds lose small fillets; the user's saved selection keeps them.
    if ((kind == StepFaceSelection::CurvedFaces || kind == StepFaceSelection::SlopedPlanes) &&
        !result.empty())
        dropSmallFillets(result);
    // Removal comes before the merge, or the large holes' floors would be lost again. With hole
    // floors 4, 7 and 9, of which 7 is large, a selection of 2 and 4 becomes 2 and then 2, 7: a
    // large floor is added even if it was not selected.
    if (kind == StepFaceSelection::HorizontalPlanes) {
        // Hole floors other than the large holes' belong to other operations.
        removeFaceSelection(result, snapshot.allHoleFaceSelection);
        mergeFaceSelectionMap(result, snapshot.largeHoleFaceSelection);
    }
    // Comes last so that it also takes out excluded faces which the large-hole merge has just
    // brought in.
    removeFaceSelection(result, snapshot.roughExcludedFaceSelection);
    return result;
}

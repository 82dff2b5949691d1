/*
 * Grows a picked hole face into whole closed holes for a thread session. The records are made
 * current first and the top shading second, since the hole tests read both. The picked hole is
 * then checked, and the holes of the mesh are compared with it under the session's options. A
 * refused pick is taken out of the selection again, while accepted holes are added to what is
 * already selected.
 */
#include "cad/step/selection/ThreadHolePick.h"

#include "cad/step/selection/ClosedHoleIndex.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopViewHoles.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <cmath>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// A hole radius of 0.01 or less counts as not set, and the face's own radius is used instead.
double holeDiameterOf(const StepFaceRecord& r)
{
    return r.closedHoleRadius > 0.01 ? 2.0 * r.closedHoleRadius : 2.0 * r.radius;
}

double holeDepthOf(const StepFaceRecord& r)
{
    return r.closedHoleDepth > 0.01 ? r.closedHoleDepth : r.wallHeight;
}

} // namespace

bool matchesThreadHoleChooseOptions(const StepFaceRecord& candidate, const StepFaceRecord& picked,
                                    bool sameHoleWhenNoOption)
{
    const StepFaceChooseState& state = stepFaceChooseState();
    // Diameter and depth options take precedence over the any-hole option, and with both set both
    // must hold. Radii 3.0 and 3.04 differ by 0.08 in diameter and match; 3.0 and 3.06 differ by
    // 0.12 and do not. The negated comparison also refuses NaN.
    if (state.threadMatchSameDiameter || state.threadMatchSameDepth) {
        if (state.threadMatchSameDiameter &&
            !(std::abs(holeDiameterOf(candidate) - holeDiameterOf(picked)) <= 0.1))
            return false;
        if (state.threadMatchSameDepth &&
            !(std::abs(holeDepthOf(candidate) - holeDepthOf(picked)) <= 0.1))
            return false;
        return true;
    }
    if (state.threadMatchAnyHole)
        return true;
    return sameHoleWhenNoOption && candidate.closedHoleId == picked.closedHoleId;
}

void appendClosedHoleFaceIds(const std::vector<StepFaceRecord>& records, int32_t closedHoleId,
                             std::vector<int32_t>& out)
{
    if (closedHoleId < 1)
        return;
    for (const StepFaceRecord& r : records)
        if (r.closedHoleId == closedHoleId && r.faceIndex >= 1)
            out.push_back(r.faceIndex);
}

void stepFaceThreadHoleSelection(Mesh* mesh)
{
    // These early exits leave the selection untouched; the later ones withdraw the pick, which
    // also resets pickedFace to -1.
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || mesh->pickedFace <= 0 ||
        !ensureCurrentStepFaceSignatures(mesh))
        return;
    const int32_t picked = mesh->pickedFace;
    if (!ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0)) {
        deselectStepFace(mesh, picked);
        return;
    }
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    const StepFaceRecord* q = nullptr;
    for (const StepFaceRecord& r : records)
        if (r.faceIndex == picked) {
            q = &r;
            break;
        }
    if (q == nullptr || q->closedHoleId < 1 || !q->inClosedHole ||
        isClosedHoleTopShaded(records, q->closedHoleId)) {
        deselectStepFace(mesh, picked);
        return;
    }
    // One pass for the shading counts of every hole.
    const ClosedHoleIndex index = buildClosedHoleIndex(*mesh);
    std::vector<int32_t> grown;
    std::unordered_set<int32_t> met;
    // The first record met of a hole speaks for the whole hole in the comparison; its later
    // records are skipped.
    for (const StepFaceRecord& r : records) {
        if (!r.inClosedHole || r.closedHoleId < 1 || !met.insert(r.closedHoleId).second)
            continue;
        if (isClosedHoleUnshaded(index.find(r.closedHoleId)) &&
            matchesThreadHoleChooseOptions(r, *q, true))
            appendClosedHoleFaceIds(records, r.closedHoleId, grown);
    }
    if (grown.empty()) {
        deselectStepFace(mesh, picked);
        return;
    }
    addStepFaceIdsToSelection(mesh, grown);
}

} // namespace StepFaceSelection

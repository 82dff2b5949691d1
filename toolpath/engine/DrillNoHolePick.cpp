#include "toolpath/engine/DrillNoHolePick.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <fmt/format.h>

#include <algorithm>

namespace DrillNoHolePick {

namespace {

bool faceOfAHole(const std::vector<StepFaceSelection::HoleFeature>& holes,
                 const std::vector<StepFaceRecord>& records, int32_t id)
{
    if (StepFaceSelection::holeWithFace(holes, id) != nullptr)
        return true;
    const StepFaceRecord* r = StepFaceSelection::findStepFaceRecord(records, id);
    return r != nullptr && r->inClosedHole && r->closedHoleId >= 1;
}

const char* kindText(int32_t surfaceKind)
{
    switch (surfaceKind) {
    case StepSurfaceKind::Plane:
        return "flat face";
    case StepSurfaceKind::Cylinder:
        return "round face";
    case StepSurfaceKind::Cone:
        return "conical face";
    default:
        return "face";
    }
}

// The face as the user sees it: its kind, its middle and its top.
std::string faceText(const StepFaceRecord* r, int32_t id)
{
    if (r == nullptr || !r->worldBoxValid)
        return fmt::format("face {}", id);
    const double x = 0.5 * (r->worldBoxMin[0] + r->worldBoxMax[0]);
    const double y = 0.5 * (r->worldBoxMin[1] + r->worldBoxMax[1]);
    return fmt::format("{} around ({:.2f}, {:.2f}) at Z {:.2f}", kindText(r->surfaceKind), x, y,
                       r->worldBoxMax[2]);
}

} // namespace

bool holdsAHole(Mesh& mesh, const std::vector<int32_t>& faces)
{
    if (!StepFaceSelection::ensureCurrentStepFaceSignatures(&mesh))
        return false;
    const auto holes = StepFaceSelection::holeFeatures(&mesh);
    const auto& records = mesh.stepFaceCache->stepFaceWorldRecords;
    return std::any_of(faces.begin(), faces.end(),
                       [&](int32_t id) { return faceOfAHole(holes, records, id); });
}

DrillHoleFit::Findings findings(const std::vector<Mesh*>& models)
{
    std::vector<std::string> outside;
    bool anyHole = false;
    std::vector<Mesh*> seen;
    for (Mesh* mesh : models) {
        if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
            std::find(seen.begin(), seen.end(), mesh) != seen.end())
            continue;
        seen.push_back(mesh);
        const std::vector<int32_t> picked = StepFaceSelection::collectCommittedStepFaceIds(mesh);
        if (picked.empty() || !StepFaceSelection::ensureCurrentStepFaceSignatures(mesh))
            continue;
        const auto holes = StepFaceSelection::holeFeatures(mesh);
        const auto& records = mesh->stepFaceCache->stepFaceWorldRecords;
        for (int32_t id : picked) {
            if (faceOfAHole(holes, records, id))
                anyHole = true;
            else
                outside.push_back(faceText(StepFaceSelection::findStepFaceRecord(records, id), id));
        }
    }
    DrillHoleFit::Findings found;
    for (const std::string& face : outside)
        if (anyHole)
            found.notes.push_back(fmt::format(
                "The picked {} is no hole's face: it is left, only the picked holes are "
                "drilled.",
                face));
        else
            found.refusals.push_back(fmt::format(
                "The picked {} is no hole's face: a drill drills holes only. Pick a hole's "
                "wall, floor or rim, or click from above into a through hole.",
                face));
    return found;
}

} // namespace DrillNoHolePick

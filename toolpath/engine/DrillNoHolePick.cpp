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
#include <cmath>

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

// A boss's side a thread mill threads from outside.
bool uprightRoundSide(const std::vector<StepFaceRecord>& records, int32_t id)
{
    const StepFaceRecord* r = StepFaceSelection::findStepFaceRecord(records, id);
    return r != nullptr && r->surfaceKind == StepSurfaceKind::Cylinder &&
           std::abs(r->axis.z) > 0.99f;
}

// The picked faces of the models that belong to no hole (nor, for a
// thread, to a round side), named; `anyHole` whether another does.
std::vector<std::string> facesOfNoHole(const std::vector<Mesh*>& models, bool roundSides,
                                       bool& anyHole)
{
    std::vector<std::string> outside;
    anyHole = false;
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
            if (faceOfAHole(holes, records, id) || (roundSides && uprightRoundSide(records, id)))
                anyHole = true;
            else
                outside.push_back(faceText(StepFaceSelection::findStepFaceRecord(records, id), id));
        }
    }
    return outside;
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
    bool anyHole = false;
    const std::vector<std::string> outside = facesOfNoHole(models, false, anyHole);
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

std::vector<std::string> threadRefusals(const std::vector<Mesh*>& models)
{
    bool anyHole = false;
    const std::vector<std::string> outside = facesOfNoHole(models, true, anyHole);
    std::vector<std::string> refusals;
    if (!anyHole)
        for (const std::string& face : outside)
            refusals.push_back(fmt::format(
                "The picked {} is no hole's face: a thread mill threads holes and round bosses "
                "only. Pick a hole's wall, floor or rim, a boss's round side, or click from "
                "above into a through hole.",
                face));
    return refusals;
}

} // namespace DrillNoHolePick

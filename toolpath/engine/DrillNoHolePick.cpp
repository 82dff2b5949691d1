/*
 * Sorts picked faces into those of a hole, the walls of side holes and faces of no hole, and words
 * the messages for a drill or a thread mill. facesOfNoHole does the sorting for both findings and
 * threadRefusals, which differ in whether an upright round side counts and in what becomes of the
 * leftover faces. holdsAHole puts the same face test to a list of ids, and DrillHoleFit uses it to
 * decide what to measure.
 */
#include "toolpath/engine/DrillNoHolePick.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace DrillNoHolePick {

namespace {

// Two sources are asked in turn: the recognised features, then the record's own closed hole mark
// with an id of 1 or more. The second lets through holes that no feature describes, which
// DrillHoleFit can still measure from the records.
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
    // Without a record or a valid box there is no place to name, so the id has to do.
    if (r == nullptr || !r->worldBoxValid)
        return fmt::format("face {}", id);
    // The middle of a full upright cylinder's box lies on its axis, so the text leads to the hole
    // or boss and not to a spot on its wall.
    const double x = 0.5 * (r->worldBoxMin[0] + r->worldBoxMax[0]);
    const double y = 0.5 * (r->worldBoxMin[1] + r->worldBoxMax[1]);
    return fmt::format("{} around ({:.2f}, {:.2f}) at Z {:.2f}", kindText(r->surfaceKind), x, y,
                       r->worldBoxMax[2]);
}

// The wall of a hole whose axis lies level: it opens on a side of the
// part, where a cutter working from above never reaches along it.
const StepFaceRecord* sideHoleWall(const std::vector<StepFaceRecord>& records, int32_t id)
{
    const StepFaceRecord* r = StepFaceSelection::findStepFaceRecord(records, id);
    // Only inner cylinders pass, so a boss lying on its side is not called a side hole.
    if (r == nullptr || r->surfaceKind != StepSurfaceKind::Cylinder || !r->isInternal)
        return nullptr;
    const float length = glm::length(r->axis);
    // Measured against the axis' length, so the axis need not be a unit vector. The limit allows a
    // tilt of about 0.6 degrees from level; a zero axis gives null, and a slanted hole is no side
    // hole here.
    return length > 0.0f && std::abs(r->axis.z) < 0.01f * length ? r : nullptr;
}

// The side hole as the user can find it: its size, the axis' direction
// and the line it lies on.
std::string sideHoleText(const StepFaceRecord& r, const char* cutter)
{
    // Needs an axis that is not zero, which sideHoleWall has made sure of. For axis (0, -1, 0),
    // origin (20, 0, -10) and radius 3 the text reads diameter 6.00, along Y at X 20.00, Z -10.00;
    // abs makes both senses of the axis read the same.
    const glm::vec3 axis = glm::normalize(r.axis);
    std::string direction;
    std::string line;
    if (std::abs(axis.x) > 0.999f) {
        direction = "along X";
        line = fmt::format("at Y {:.2f}, Z {:.2f}", r.origin.y, r.origin.z);
    } else if (std::abs(axis.y) > 0.999f) {
        direction = "along Y";
        line = fmt::format("at X {:.2f}, Z {:.2f}", r.origin.x, r.origin.z);
    } else {
        // The third component can be written as a plain 0, because sideHoleWall lets only axes
        // through whose Z part is under a hundredth of their length.
        direction = fmt::format("along ({:.3f}, {:.3f}, 0)", axis.x, axis.y);
        line = fmt::format("through ({:.2f}, {:.2f}, {:.2f})", r.origin.x, r.origin.y, r.origin.z);
    }
    return fmt::format(
        "The picked round face is the wall of a side hole (diameter {:.2f} mm, its axis level, "
        "{} {}): a side hole cannot be made from above, where the {} works. Make it in a work "
        "system on that side of the part, or leave it out.",
        2.0 * r.radius, direction, line, cutter);
}

// A boss's side a thread mill threads from outside.
bool uprightRoundSide(const std::vector<StepFaceRecord>& records, int32_t id)
{
    // Takes the axis as a unit vector; the limit then allows about 8 degrees from upright. Whether
    // the face is internal is not asked, so an upright inner wall passes too.
    const StepFaceRecord* r = StepFaceSelection::findStepFaceRecord(records, id);
    return r != nullptr && r->surfaceKind == StepSurfaceKind::Cylinder &&
           std::abs(r->axis.z) > 0.99f;
}

// The picked faces of the models that belong to no hole (nor, for a
// thread, to a round side), named; `anyHole` whether another does.
std::vector<std::string> facesOfNoHole(const std::vector<Mesh*>& models, bool roundSides,
                                       bool& anyHole, std::vector<std::string>* sideHoles,
                                       const char* cutter)
{
    std::vector<std::string> outside;
    anyHole = false;
    std::vector<Mesh*> seen;
    for (Mesh* mesh : models) {
        if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
            std::find(seen.begin(), seen.end(), mesh) != seen.end())
            continue;
        // A model listed twice is handled once, so none of its messages is doubled.
        seen.push_back(mesh);
        const std::vector<int32_t> picked = StepFaceSelection::collectCommittedStepFaceIds(mesh);
        if (picked.empty() || !StepFaceSelection::ensureCurrentStepFaceSignatures(mesh))
            continue;
        const auto holes = StepFaceSelection::holeFeatures(mesh);
        const auto& records = mesh->stepFaceCache->stepFaceWorldRecords;
        for (int32_t id : picked) {
            // The order matters: a face known as a hole's is never reported as a side wall,
            // however its axis lies. A side wall does not set anyHole, so picked together with a
            // top face alone it leaves both to be refused. Without a sideHoles list it is named
            // among the outside faces.
            if (faceOfAHole(holes, records, id) || (roundSides && uprightRoundSide(records, id)))
                anyHole = true;
            else if (const StepFaceRecord* side = sideHoleWall(records, id); side && sideHoles)
                sideHoles->push_back(sideHoleText(*side, cutter));
            else
                outside.push_back(faceText(StepFaceSelection::findStepFaceRecord(records, id), id));
        }
    }
    return outside;
}

} // namespace

// False as well for an empty list, and when the face signatures cannot be brought up to date.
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
    std::vector<std::string> sideHoles;
    const std::vector<std::string> outside =
        facesOfNoHole(models, false, anyHole, &sideHoles, "drill");
    DrillHoleFit::Findings found;
    // Said whether or not an upright hole is picked beside it: the user
    // picked it meaning to make it.
    found.refusals = sideHoles;
    // anyHole is settled only after all models have been sorted, which is why the wording is
    // chosen here. A top face picked with a bore gives one note; the top face alone gives one
    // refusal.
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
    std::vector<std::string> refusals;
    // Side hole texts go straight into refusals and so are kept in any case. The outside faces are
    // added only when nothing that can be threaded was picked; in a mixed pick they are dropped
    // without a message.
    const std::vector<std::string> outside =
        facesOfNoHole(models, true, anyHole, &refusals, "thread mill");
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

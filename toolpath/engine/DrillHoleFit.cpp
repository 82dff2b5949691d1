/*
 * Turns picked STEP faces into measured holes and checks a drill against them. measureDrillHoles
 * groups the picked faces into units and passes each to measureHole, which reads the recognised
 * hole features first and falls back on the face records and mesh heights. The DrillHole that
 * comes out is plain data in work coordinates, so tipDepth and drillFindings need neither mesh nor
 * scene. drillFindings sorts its messages into refusals and notes and leaves it to the caller to
 * act on them.
 */
#include "toolpath/engine/DrillHoleFit.h"

#include "geometry/MathConstants.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/engine/DrillUnits.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace DrillHoleFit {

namespace {

// The records' radii are exact; a drill within this of the hole is its size.
constexpr double kDiameterTolerance = 0.02;

// Starts inside out, low at plus and high at minus infinity, so the first vertex sets both ends
// without a special case.
struct ZRange
{
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
};

// Height range of each face id of the mesh, in work coordinates.
std::map<int, ZRange> faceHeights(const Mesh& mesh, const glm::mat4& toWork)
{
    // The two vertex arrays are walked in step and only as far as the shorter one reaches. A face
    // without vertices gets no entry, which measureUnit takes as a face it cannot measure.
    std::map<int, ZRange> ranges;
    const Geometry& g = *mesh.geometry;
    const glm::mat4 m = toWork * mesh.worldMatrix;
    for (size_t v = 0; v < g.position.data.size() && v < g.face_id.data.size(); ++v) {
        const float z = (m * glm::vec4(g.position.data[v], 1.0f)).z;
        ZRange& r = ranges[static_cast<int>(g.face_id.data[v])];
        r.low = std::min(r.low, z);
        r.high = std::max(r.high, z);
    }
    return ranges;
}

// The pointer leads into the mesh's own record list, so it holds only as long as that list is left
// unchanged.
const StepFaceRecord* recordOf(const Mesh& mesh, int32_t face)
{
    for (const StepFaceRecord& r : mesh.stepFaceCache->stepFaceWorldRecords)
        if (r.faceIndex == face)
            return &r;
    return nullptr;
}

// The hole from its features: its bore, steps, cones and floor in work
// coordinates, whichever of its faces were picked.
bool measureFeature(Mesh& mesh, const std::vector<int32_t>& faces, const glm::mat4& toWork,
                    DrillHole& hole)
{
    const std::vector<StepFaceSelection::HoleFeature> features =
        StepFaceSelection::holeFeatures(&mesh);
    // The first picked face that belongs to a feature decides; later faces are not looked at, so
    // one call gives one hole.
    const StepFaceSelection::HoleFeature* feature = nullptr;
    for (int32_t id : faces)
        if ((feature = StepFaceSelection::holeWithFace(features, id)) != nullptr)
            break;
    if (feature == nullptr)
        return false;
    // Read from right to left: the inverse undoes the placement the records were stored under,
    // then the mesh's present placement and the work frame are applied. When the mesh still stands
    // where the records were made, the two middle matrices cancel out.
    const glm::mat4 recordToWork =
        toWork * mesh.worldMatrix * glm::inverse(mesh.stepFaceCache->stepFaceWorldMatrix);
    const auto at = [&](double z) {
        return glm::vec3(recordToWork * glm::vec4(float(feature->centreX), float(feature->centreY),
                                                  float(z), 1.0f));
    };
    // Only positions go through recordToWork. Diameters and step heights are copied as recorded,
    // which holds as long as the matrices move and turn but do not scale.
    hole.centre = glm::vec2(at(feature->boreTopZ));
    hole.diameter = feature->diameter;
    // Height is negated into depth: a bore top at work Z -5 gives 5, and one standing above the
    // work zero gives a negative depth, which drillFindings clamps.
    hole.topDepth = -double(at(feature->boreTopZ).z);
    hole.bottomDepth = -double(at(feature->bottomZ).z);
    hole.through = feature->through;
    hole.drillPoint = feature->drillPoint;
    hole.pointHalfAngle = feature->drillPointHalfAngle;
    hole.countersinkDiameter = feature->countersinkDiameter;
    hole.rimChamferDiameter = feature->rimChamferDiameter;
    for (const StepFaceSelection::HoleStep& step : feature->counterbores)
        hole.counterbores.push_back({step.diameter, step.height});
    hole.kind = StepFaceSelection::holeKindText(*feature);
    return true;
}

// The fallback when no feature holds the faces. It finds the bottom, the bore and its counterbores
// from the records; the cone, countersink, chamfer and kind fields keep the values the caller
// passed in.
bool measureUnit(Mesh& mesh, const std::vector<int32_t>& faces, const glm::mat4& toWork,
                 DrillHole& hole)
{
    if (mesh.geometry == nullptr || faces.empty() ||
        !StepFaceSelection::ensureCurrentStepFaceSignatures(&mesh))
        return false;
    const std::map<int, ZRange> heights = faceHeights(mesh, toWork);
    const glm::mat4 recordToWork =
        toWork * mesh.worldMatrix * glm::inverse(mesh.stepFaceCache->stepFaceWorldMatrix);
    float lowest = std::numeric_limits<float>::infinity();
    struct Wall
    {
        const StepFaceRecord* record;
        ZRange z;
    };
    std::vector<Wall> walls;
    for (int32_t id : faces) {
        const auto h = heights.find(id);
        if (h == heights.end())
            continue;
        // Taken before the record is looked up, so a face with vertices but no record still counts
        // towards the hole's depth.
        lowest = std::min(lowest, h->second.low);
        const StepFaceRecord* r = recordOf(mesh, id);
        if (r == nullptr)
            continue;
        // One face of a floorless closed hole is enough, and no later face takes the mark back.
        if (r->inClosedHole && !r->closedHoleHasFloor)
            hole.through = true;
        if (r->surfaceKind == 1 && r->radius > 0.0 && std::isfinite(r->radius))
            walls.push_back({r, h->second});
    }
    // Still infinite when none of the faces had a vertex, so there is nothing to measure.
    if (!std::isfinite(lowest))
        return false;
    hole.bottomDepth = -static_cast<double>(lowest);
    // Without a round wall the hole is still reported, with its bottom alone. Its diameter stays
    // 0, and drillFindings then skips both diameter comparisons.
    if (walls.empty())
        return true;
    // The narrowest wall is the bore: with picked walls of radius 7 and 4 the hole gets diameter
    // 8. The reference points into walls, which must not change from here on.
    const Wall& bore =
        *std::min_element(walls.begin(), walls.end(), [](const Wall& a, const Wall& b) {
            return a.record->radius < b.record->radius;
        });
    hole.diameter = 2.0 * bore.record->radius;
    hole.centre = glm::vec2(recordToWork * glm::vec4(bore.record->origin, 1.0f));
    hole.topDepth = -static_cast<double>(bore.z.high);
    // Wider round walls on the bore's axis that stand on its top, picked or
    // not, step by step upwards: counterbores the drill leaves.
    float top = bore.z.high;
    double radius = bore.record->radius;
    // Each pass looks for one step, then scans all records again from the new top and radius,
    // since an earlier record may fit now. A bore of radius 4 topped at Z -5 takes a wall of
    // radius 7 from Z -5 to 0 as {14, 5}; the next must start at Z 0 and be wider than 7.01. The
    // radius grows with every step found, so the loop ends.
    for (bool found = true; found;) {
        found = false;
        for (const StepFaceRecord& r : mesh.stepFaceCache->stepFaceWorldRecords) {
            const auto h = heights.find(r.faceIndex);
            if (r.surfaceKind != 1 || h == heights.end() || !(r.radius > radius + 0.01) ||
                std::abs(h->second.low - top) > 0.01f)
                continue;
            // X and Y alone are enough for an upright axis, at whatever height on it the record's
            // origin lies.
            const glm::vec2 axis(recordToWork * glm::vec4(r.origin, 1.0f));
            if (glm::length(axis - hole.centre) > 0.01f)
                continue;
            hole.counterbores.push_back(
                {2.0 * r.radius, static_cast<double>(h->second.high - h->second.low)});
            top = h->second.high;
            radius = r.radius;
            found = true;
            break;
        }
    }
    return true;
}

std::string where(const DrillHole& hole)
{
    return fmt::format("at ({:.2f}, {:.2f})", hole.centre.x, hole.centre.y);
}

// How far above the hole's tip the drill's tip stays so that its point
// fits the hole's cone: none for a point as sharp as the cone or sharper.
double clearanceAboveTip(const DrillTool& tool, const DrillHole& hole)
{
    if (!hole.drillPoint || !(hole.pointHalfAngle > 0.0 && hole.pointHalfAngle < 90.0))
        return 0.0;
    // The drill's rim meets the cone where the cone is as wide as the drill, so the narrower of
    // the two diameters counts. For diameter 10 and a cone of half angle 45, the cone is that wide
    // 5.00 above its tip. A drill of half angle 59 has a point 3.00 long and stays 2.00 short, a
    // flat one stays 5.00 short, and one of half angle 30 gives a negative value that is cut to 0.
    const double radius = 0.5 * std::min(tool.diameter, hole.diameter);
    const double fits = radius / std::tan(hole.pointHalfAngle * Math::kRadPerDeg);
    return std::max(0.0, fits - pointLength(radius * 2.0, tool.halfAngle));
}

} // namespace

double pointLength(double diameter, double halfAngleDegrees)
{
    // The comparisons are negated so that a NaN also ends here with 0. Diameter 10 at half angle
    // 59 gives 5 / tan(59) = 3.00.
    if (!(halfAngleDegrees > 0.0 && halfAngleDegrees < 90.0) || !(diameter > 0.0))
        return 0.0;
    return 0.5 * diameter / std::tan(halfAngleDegrees * Math::kRadPerDeg);
}

std::vector<DrillHole> measureDrillHoles(Scene& scene, const std::vector<Mesh*>& models)
{
    // Each model is kept once. A second entry would save the selection after selectHoleBores had
    // replaced it, and the restore would then leave that one in place.
    std::vector<Mesh*> steps;
    for (Mesh* mesh : models)
        if (mesh != nullptr && mesh->kind == MeshType::StepModel &&
            std::find(steps.begin(), steps.end(), mesh) == steps.end())
            steps.push_back(mesh);
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
    // Any face of a hole stands for the hole: each model is pointed at the
    // bores its picked faces touch while the units are made.
    std::vector<std::pair<std::vector<int32_t>, int32_t>> saved;
    for (Mesh* mesh : steps) {
        saved.emplace_back(mesh->selectedFaces, mesh->pickedFace);
        StepFaceSelection::selectHoleBores(mesh);
    }
    std::vector<StepFaceSelection::StepFaceProcessingUnit> units =
        DrillUnits::drillUnits(StepFaceSelection::buildClosedHoleProcessingUnits(steps));
    // saved was filled in the order of steps, so the index pairs them. The selections can go back
    // now because the units carry the face ids used below.
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k]->selectedFaces = saved[k].first;
        steps[k]->pickedFace = saved[k].second;
    }
    std::vector<DrillHole> holes;
    for (const auto& unit : units) {
        // A fresh hole for each unit: counterbores are appended during measuring, so a reused one
        // would carry over those of the hole before.
        DrillHole hole;
        // A face of no hole is not measured as one (a top face would read
        // as a hole the block's size): DrillNoHolePick says what it is.
        if (unit.mesh != nullptr && DrillNoHolePick::holdsAHole(*unit.mesh, unit.faceIds) &&
            measureHole(*unit.mesh, unit.faceIds, toWork, hole))
            holes.push_back(hole);
    }
    return holes;
}

bool measureHole(Mesh& mesh, const std::vector<int32_t>& faces, const glm::mat4& toWork,
                 DrillHole& hole)
{
    // Tested before either way of measuring, as measureFeature reads the face cache without a
    // check of its own.
    if (mesh.geometry == nullptr || faces.empty() ||
        !StepFaceSelection::ensureCurrentStepFaceSignatures(&mesh))
        return false;
    // measureFeature writes to the hole only once it has found a feature, so measureUnit starts
    // from an untouched one.
    return measureFeature(mesh, faces, toWork, hole) || measureUnit(mesh, faces, toWork, hole);
}

std::string holeName(const DrillHole& hole)
{
    return fmt::format("the {} hole of diameter {:.2f} {}", hole.kind, hole.diameter, where(hole));
}

double tipDepth(const DrillTool& tool, const DrillHole& hole, double deepest)
{
    // The point's length is added after the cap, so in a through hole the tip passes the capped
    // depth by that much. With the bottom at 20 and a drill of diameter 10 and half angle 59, the
    // tip goes to 23.00.
    if (hole.through)
        return std::min(hole.bottomDepth, deepest) + pointLength(tool.diameter, tool.halfAngle);
    // Here the cap comes last: a cone tip at 20 with a clearance of 2 gives 18, or 15 when
    // `deepest` is 15.
    return std::min(hole.bottomDepth - clearanceAboveTip(tool, hole), deepest);
}

Findings drillFindings(const DrillTool& tool, const std::vector<DrillHole>& holes, double deepest)
{
    Findings found;
    for (const DrillHole& hole : holes) {
        // As deep as the pecks go.
        const double bottom = tipDepth(tool, hole, deepest);
        // Depth above the work zero is not counted. With the tip at 30 and the bore starting at 5,
        // 25 is held against the flute, while the stickout below is held against the full 30: a
        // flute of 26 passes where a stickout of 28 is refused. A length of 0 switches its check
        // off.
        const double inMaterial = bottom - std::max(0.0, hole.topDepth);
        if (tool.fluteLength > 0.0 && inMaterial > tool.fluteLength + 1e-6)
            found.refusals.push_back(fmt::format(
                "The {} hole {} is {:.2f} mm deep, but the drill's flute is only {:.2f} mm "
                "long: its chips could not leave the hole. Choose a drill with a longer flute.",
                hole.kind, where(hole), inMaterial, tool.fluteLength));
        if (tool.stickoutLength > 0.0 && bottom > tool.stickoutLength + 1e-6)
            found.refusals.push_back(fmt::format(
                "The drill reaches {:.2f} mm below the work zero in the {} hole {}, but stands "
                "only {:.2f} mm out of its holder: the holder would hit the stock. Choose a "
                "longer drill, or set how far it stands out of its holder in the cutter editor.",
                bottom, hole.kind, where(hole), tool.stickoutLength));
        // For a hole of 8.50, a drill of 8.53 is refused, one of 8.47 gets a note and one of 8.51
        // gets neither.
        if (hole.diameter > 0.0 && tool.diameter > hole.diameter + kDiameterTolerance)
            found.refusals.push_back(fmt::format(
                "The drill of diameter {:.3f} is larger than the hole of diameter {:.2f} {}: it "
                "would cut into the part.",
                tool.diameter, hole.diameter, where(hole)));
        else if (hole.diameter > 0.0 && tool.diameter < hole.diameter - kDiameterTolerance)
            found.notes.push_back(fmt::format(
                "The drill of diameter {:.3f} is smaller than the hole of diameter {:.2f} {}: a "
                "drill cannot make a larger hole, so the hole is left at the drill's diameter. "
                "Mill it to size with a contour or pocket operation.",
                tool.diameter, hole.diameter, where(hole)));
        for (const Counterbore& c : hole.counterbores)
            found.notes.push_back(fmt::format(
                "The counterbore of diameter {:.2f} and depth {:.2f} above the hole {} is left: "
                "a drill does not make it. Mill it with a pocket operation.",
                c.diameter, c.height, where(hole)));
        if (hole.countersinkDiameter > 0.0)
            found.notes.push_back(fmt::format(
                "The countersink of diameter {:.2f} at the top of the hole {} is left: a drill "
                "does not make it. Cut it with a 3D chamfer operation.",
                hole.countersinkDiameter, where(hole)));
        if (hole.rimChamferDiameter > 0.0)
            found.notes.push_back(fmt::format(
                "The chamfer round the top of the hole {}, {:.2f} mm across, is left: a drill "
                "does not make it. Cut it with a 3D chamfer operation.",
                where(hole), hole.rimChamferDiameter));
        // The threshold keeps differences too small to matter out of the notes.
        if (const double shortOfTip = clearanceAboveTip(tool, hole); shortOfTip > 0.01)
            found.notes.push_back(fmt::format(
                "The hole {} ends in a drill point of {:.0f} degrees, sharper than the cutter's "
                "point: the cutter stops {:.2f} mm above the point's tip so as not to cut into "
                "the part.",
                where(hole), 2.0 * hole.pointHalfAngle, shortOfTip));
    }
    return found;
}

} // namespace DrillHoleFit

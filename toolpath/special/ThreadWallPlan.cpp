#include "toolpath/special/ThreadWallPlan.h"

#include "toolpath/special/SpecialPreview.h"
#include "toolpath/special/ThreadCircles.h"
#include "toolpath/special/ThreadFit.h"
#include "toolpath/special/ThreadPartOutline.h"
#include "toolpath/special/ThreadPasses.h"
#include "toolpath/special/ThreadWallMeasure.h"
#include "toolpath/special/ThreadWallPoints.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/ActiveCoordinate.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace SpecialPaths {

namespace {

using StepFaceSelection::StepFaceProcessingUnit;

bool hasWallFaces(const StepFaceProcessingUnit& unit)
{
    return unit.mesh != nullptr && unit.mesh->kind == MeshType::StepModel && !unit.faceIds.empty();
}

// Points a STEP unit's mesh at the unit's faces; other units keep theirs.
void selectUnit(SavedFaceSelections& selections, const StepFaceProcessingUnit& unit)
{
    if (hasWallFaces(unit))
        selections.select(unit.mesh, unit.faceIds);
}

double roundPlan2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

struct WallBox
{
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
};

WallBox boxOf(const std::vector<glm::vec3>& points)
{
    WallBox box{points.front(), points.front()};
    for (const glm::vec3& p : points) {
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

// The unit with its side and the point it is visited by.
struct AcceptedWall
{
    size_t unit = 0;
    glm::vec3 orderPoint{0.0f};
};

// The check radius of a wall: its face records' radius when they tell one,
// else half the wider extent of its points, rounded to 0.01.
double checkRadius(const StepFaceProcessingUnit& unit, ThreadWallSide side, double dx, double dy)
{
    double radius = 0.0;
    if (hasWallFaces(unit) && side != Undetermined &&
        StepFaceSelection::ensureCurrentStepFaceSignatures(unit.mesh) &&
        recordWallRadius(unit.mesh->stepFaceCache->stepFaceWorldRecords, unit.faceIds, radius))
        return radius;
    return roundPlan2((dx > dy ? dx : dy) / 2.0);
}

// The midpoint of the points lowest and highest along the wider of x and y
// (the first such point on ties).
glm::vec3 wideAxisMidpoint(const std::vector<glm::vec3>& points, bool alongX)
{
    size_t low = 0, high = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        const float v = alongX ? points[k].x : points[k].y;
        if (v < (alongX ? points[low].x : points[low].y))
            low = k;
        if (v > (alongX ? points[high].x : points[high].y))
            high = k;
    }
    return glm::vec3((points[low].x + points[high].x) / 2.0f,
                     (points[low].y + points[high].y) / 2.0f, 0.0f);
}

// The wall's circle in the work frame: measured from its points, on its
// axis where the unit keeps one.
WallCircle wallCircle(Scene& scene, const StepFaceProcessingUnit& unit,
                      const std::vector<glm::vec3>& points)
{
    const glm::mat4 toWork = toActiveFrame(scene) * unit.mesh->worldMatrix;
    const glm::vec3 meshCentre(toWork * glm::vec4(unit.mesh->getCenterToOrigin(), 1.0f));
    WallCircle circle = measureWallCircle(points, meshCentre);
    // Units whose consumer flag is set keep the measured circle.
    if (unit.hasAxis && !unit.ignoreAxis)
        centreOnWallAxis(unit.axisOrigin, unit.axisDirection, unit.radius, toWork, circle.centre.z,
                         circle);
    return circle;
}

// The points of the whole model of a STEP unit, whatever is selected.
std::vector<glm::vec3> wholeModelPoints(Scene& scene, const StepFaceProcessingUnit& unit,
                                        SavedFaceSelections& selections)
{
    Mesh* mesh = unit.mesh;
    const std::vector<int32_t> faces = mesh->selectedFaces;
    const int32_t picked = mesh->pickedFace;
    mesh->selectedFaces.clear();
    mesh->pickedFace = -1;
    std::vector<glm::vec3> points = threadWallPoints(scene, mesh);
    mesh->selectedFaces = faces;
    mesh->pickedFace = picked;
    selectUnit(selections, unit);
    return points;
}

// A STEP unit that is no hole's wall by its face records and whose points
// enclose its whole model: the part's outside (a flange's rim, or the
// whole model taken as one wall).
bool isPartOutline(Scene& scene, const StepFaceProcessingUnit& unit,
                   const std::vector<glm::vec3>& points, SavedFaceSelections& selections)
{
    // Only a model with face records is a part; a mesh without them may be
    // one wall on its own.
    if (unit.mesh == nullptr || unit.mesh->kind != MeshType::StepModel ||
        !StepFaceSelection::ensureCurrentStepFaceSignatures(unit.mesh) ||
        unit.mesh->stepFaceCache->stepFaceWorldRecords.empty())
        return false;
    ThreadWallSide side = Undetermined;
    if (hasWallFaces(unit) &&
        recordWallSide(unit.mesh->stepFaceCache->stepFaceWorldRecords, unit.faceIds, side) &&
        side == Inner)
        return false;
    return enclosesItsPart(points, wholeModelPoints(scene, unit, selections));
}

// Walls too flat to measure (-13) and holes the tool has no room in (-9)
// are dropped, `code` set; the others kept in unit order.
std::vector<AcceptedWall> screenWalls(Scene& scene,
                                      const std::vector<StepFaceProcessingUnit>& units,
                                      const std::vector<ThreadWallSide>& sides,
                                      const Thread3DPara& para, SavedFaceSelections& selections,
                                      int& code, std::vector<ThreadWallHole>& narrow,
                                      std::vector<ThreadPartOutlinePick>& outlines)
{
    std::vector<AcceptedWall> accepted;
    for (size_t k = 0; k < units.size(); ++k) {
        const StepFaceProcessingUnit& unit = units[k];
        if (unit.mesh == nullptr)
            continue;
        selectUnit(selections, unit);
        const std::vector<glm::vec3> points = threadWallPoints(scene, unit.mesh);
        if (points.empty())
            continue;
        const WallBox box = boxOf(points);
        const glm::vec3 extent = box.hi - box.lo;
        if (extent.x <= 1e-6f || extent.y <= 1e-6f || extent.z <= 1e-6f) {
            code = -13;
            continue;
        }
        if (isPartOutline(scene, unit, points, selections)) {
            const glm::vec3 middle = (box.lo + box.hi) / 2.0f;
            outlines.push_back({middle, std::max(extent.x, extent.y), unit.faceIds.empty()});
            continue;
        }
        const double dx = double(box.hi.x) - double(box.lo.x);
        const double dy = double(box.hi.y) - double(box.lo.y);
        const glm::vec3 m = wideAxisMidpoint(points, dx >= dy);
        if (const double radius = checkRadius(unit, sides[k], dx, dy);
            sides[k] == Inner && !millFitsHole(2.0 * para.toolRadius, 2.0 * radius)) {
            code = -9;
            narrow.push_back({wallCircle(scene, unit, points).centre, radius});
            continue;
        }
        accepted.push_back(
            {k, glm::vec3(unit.mesh->localMatrix * glm::vec4(m.x, m.y, 0.0f, 1.0f))});
    }
    return accepted;
}

// Room for the thread: inside, the final radius is not negative; outside,
// the final radius lies within the start radius (the boss's plus the tool's).
bool withinRadialLimits(ThreadWallSide side, double rc, const Thread3DPara& para)
{
    const double tool = para.toolRadius;
    if (side == Inner)
        return !(para.threadSpecification / 2.0 - tool - para.offsetXY < 0.0);
    const double rs = rc + tool;
    const double re =
        threadMinorDiameter(para.threadSpecification, para.pitch) / 2.0 + tool + para.offsetXY;
    return !(re > rs);
}

} // namespace

std::vector<ThreadWallSide> threadWallSides(Scene& scene,
                                            const std::vector<StepFaceProcessingUnit>& units,
                                            const WallRayCast& cast,
                                            SavedFaceSelections& selections)
{
    const glm::mat4 activeWorld = OffsetEngine::activeCoordinateMatrix(scene);
    std::vector<ThreadWallSide> sides;
    sides.reserve(units.size());
    for (const StepFaceProcessingUnit& unit : units) {
        if (unit.mesh == nullptr) {
            sides.push_back(Undetermined);
            continue;
        }
        ThreadWallSide side = Undetermined;
        if (hasWallFaces(unit)) {
            selectUnit(selections, unit);
            if (StepFaceSelection::ensureCurrentStepFaceSignatures(unit.mesh) &&
                recordWallSide(unit.mesh->stepFaceCache->stepFaceWorldRecords, unit.faceIds,
                               side)) {
                sides.push_back(side);
                continue;
            }
        }
        sides.push_back(rayWallSide(threadWallPoints(scene, unit.mesh), activeWorld, cast));
    }
    return sides;
}

ThreadWallPlan planThreadWalls(Scene& scene, const std::vector<StepFaceProcessingUnit>& units,
                               const std::vector<ThreadWallSide>& sides, const Thread3DPara& para,
                               SavedFaceSelections& selections)
{
    ThreadWallPlan plan;
    const std::vector<AcceptedWall> accepted = screenWalls(
        scene, units, sides, para, selections, plan.code, plan.narrowHoles, plan.outlines);
    std::vector<glm::vec3> orderPoints;
    for (const AcceptedWall& wall : accepted)
        orderPoints.push_back(wall.orderPoint);
    const glm::vec3 start = para.useStartPoint ? glm::vec3(para.startX, para.startY, para.safeZ)
                                               : glm::vec3(0.0f, 0.0f, para.safeZ);

    for (size_t index : nearestNeighbourOrder(orderPoints, start)) {
        const size_t k = accepted[index].unit;
        const StepFaceProcessingUnit& unit = units[k];
        plan.visited.push_back(unit);
        selectUnit(selections, unit);
        const std::vector<glm::vec3> points = threadWallPoints(scene, unit.mesh);
        if (points.empty())
            continue;
        const WallBox box = boxOf(points);
        const WallCircle circle = wallCircle(scene, unit, points);

        float startDepth = std::min(float(-box.hi.z), para.measuredDepthLimit);
        float endDepth = std::min(float(-box.lo.z), para.measuredDepthLimit);
        if (para.offset < 0.0)
            endDepth = float(endDepth + para.offset);
        plan.depthsSet = true;
        plan.startDepth = startDepth;
        plan.endDepth = endDepth;
        if (startDepth >= endDepth - 1e-6) {
            plan.code = -12;
            continue;
        }
        if (sides[k] == Undetermined)
            continue;

        const double rc = roundPlan2(circle.diameter / 2.0);
        if (!withinRadialLimits(sides[k], rc, para)) {
            plan.abandoned = true;
            plan.code = -14;
            return plan;
        }
        ThreadWallHole hole;
        hole.centre = circle.centre;
        hole.radius = rc;
        hole.side = sides[k];
        hole.startDepth = startDepth;
        hole.endDepth = endDepth;
        ThreadShape shape = threadShape(para, hole.side == Inner);
        shape.startDepth = startDepth;
        shape.endDepth = endDepth;
        checkHelixSize(shape);
        plan.holes.push_back(hole);
    }
    return plan;
}

} // namespace SpecialPaths

// The 3D contour and 3D drill generation operations, and the two queries
// the 3D pages ask of a mesh: whether it lies in the blank and whether a
// ring of points is a circle.

#include "workspace/Interaction.h"

#include "geometry/FramePoint.h"
#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "render/Application.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/StepFaceLoan.h"

#include <glm/matrix.hpp>

#include <cmath>
#include <limits>

namespace {

using namespace RecordConversions;

} // namespace

// Generates 3D contour and 3D drill operations, checks drill holes against the tool, and tests
// meshes and point rings. Both generators follow one path: take the face selection loan, look up
// meshes and tools, fill a ContourParam, load the shared path generator, run it and store the
// preview. The negative codes set here refuse an operation before the generator runs; later codes
// come from the generator itself. A missing path or generator gives 0.
int Interaction::generate3DContourPath(Contour3DPath* path, bool)
{
    Application* app = getApp();
    if (!path || !app || !app->pathGenerator)
        return 0;
    // Taken before the meshes are looked up and held by its scope, so it ends on every return, the
    // early refusals included.
    StepFaceSelectionLoan loan(path);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;
    const std::vector<Mesh*> meshes =
        GetPathSlectedMeshes(path->getSelectedMeshesUuid(), MeshType::Vector2D);
    if (meshes.empty())
        return -6;
    // The tolerance lets equal depths and rounding noise through: a start of 5.0005 against an end
    // of 5 passes, while 5.002 against 5 returns -7.
    const double start = path->getDepth()->getStartDepth();
    const double end = path->getDepth()->getEndDepth();
    // Depths grow downwards: a start below the end leaves nothing to cut.
    if (start - end >= 0.001)
        return -7;

    // Makes the whole parameter set from the operation and its first tool. The assignments below
    // overwrite parts of it and pass some of its values along, so they have to come after this
    // line.
    ContourParam p = SetContourParam(path, GetContourParam(tools.first()));
    // The end offset is added after the depth check, which does not see it. With an end of 5 and
    // an offset of 0.5 the end depth is 5.5 and the chamfer end depth 0.5.
    p.endDepth = static_cast<float>(end + path->getEndOffset());
    p.chamferEndDepth = static_cast<float>(path->getEndOffset());
    p.positionOffset = static_cast<float>(path->getPositionOffset());
    p.workDirection = copiedIn(path->getWorkDirection(), 0, 1, p.workDirection);
    p.offsetDirection = clearingDirection(path->getDirection(), p.offsetDirection);
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.enableStartPosition = path->bEnableStartPosition;
    p.useHelix = path->useHelix;
    p.helixStartOffset = path->helixStartOffset;
    p.useHelixRetract = path->useHelixRetract;
    p.retractLayerDepth = path->retractLayerDepth;
    p.isDrill = false;
    // Chooses between following an outline and clearing an area. The two cases translate the
    // contour type from different settings, and only the outline case takes tabs and supports
    // over.
    const bool clearing = path->isShowStrategy2;
    if (!clearing) {
        p.contourType = contourMachiningType(path->getContourPosition(), p.contourType);
        const Tab tab = path->getTab();
        // Just the value 2 switches the tabs on; the width and height are copied either way.
        p.tabsOn = tab.getSupportTabs() == 2 ? 1.0f : 0.0f;
        p.tabWidth = static_cast<float>(tab.getTabsWidth());
        p.tabHeight = static_cast<float>(tab.getTabsHeight());
        if (!fillContourParamRamp(p, path->getRamping()))
            return -3;
        const QList<support> supports = path->getSupportList();
        p.supports.assign(supports.begin(), supports.end());
    } else {
        p.contourType = pocketMachiningType(path->getPocketStrategy(), p.contourType);
        p.parallelAngle = static_cast<float>(path->getParallelAngle());
        // Checked before the supports are removed, so a refused ramp leaves the operation's tabs
        // as they were.
        if (!fillContourParamRamp(p, path->getRamping()))
            return -3;
        // A cleared area keeps no holding tabs.
        clearSupportFromMeshes(path);
        // This changes the operation itself and not merely the parameters, so the supports stay
        // gone even if the run below fails.
        path->setSupportMeshesuuid({});
        path->setSupportList({});
    }
    p.maxFeedRate = GenerationRun::machineMaxFeedRate();
    // Used only when stockBottomDepth reports success; otherwise the limit keeps the value it got
    // from SetContourParam.
    double bottom = 0.0;
    if (stockBottomDepth(bottom))
        p.measuredDepthLimit = static_cast<float>(bottom);
    if (path->cutsAroundWholeModels()) {
        const double lowest = meshdepths::lowestInsideOutlines(getScene(), path->getModelMeshList(),
                                                               path->getSelectedMeshesUuid());
        // The marker for no depth has to be tested before the sign is turned, or it would be taken
        // for a real depth. A lowest point of -12 becomes 12, in line with depths that grow
        // downwards.
        if (lowest != meshdepths::kNoDepth)
            p.modelLowestZ = static_cast<float>(-lowest);
    }

    PathGenerator& generator = *app->pathGenerator;
    // The generator belongs to the application and is used by other operations too, so its meshes
    // and id map are set before each run. The map is read back after the run, when the preview is
    // stored.
    generator.setSelectedMeshes(meshes);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(p, result, true, true);
    // An outline keeps its preview even when the result is not 0. A failed clearing has the
    // returned meshes removed from the scene instead, and the operation's stored preview is not
    // replaced.
    if (!clearing || result == 0)
        GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                    generator.getProcessingTime(), getScene());
    else
        GenerationRun::removePreviewMeshes(getScene(), returned);
    return result;
}

// Works like the contour run but looks for STEP models, and tests the meshes before the tools: an
// operation with neither returns -6 here and -5 there. The preview is stored whatever the result.
int Interaction::generate3DDrillPath(Drill3DPath* path, bool flag)
{
    Application* app = getApp();
    if (!path || !app || !app->pathGenerator)
        return 0;
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        GetPathSlectedMeshes(path->getSelectedMeshesUuid(), MeshType::StepModel);
    if (meshes.empty())
        return -6;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;

    ContourParam p = SetContourParam(path, GetContourParam(tools.first()));
    p.contourType = 5;
    p.positionOffset = static_cast<float>(path->offset);
    p.enableStartPosition = path->enableStartPosition;
    p.retractPosition = copiedIn(path->getRetractPosition(), 0, 2, p.retractPosition);
    p.retractZ = static_cast<float>(path->getRetractZ());
    p.retractDistance = static_cast<float>(path->getRetractDistance());
    p.isDrill = true;
    double bottom = 0.0;
    if (stockBottomDepth(bottom))
        p.measuredDepthLimit = static_cast<float>(bottom);
    p.maxFeedRate = GenerationRun::machineMaxFeedRate();

    PathGenerator& generator = *app->pathGenerator;
    generator.setSelectedMeshes(meshes);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene3D_Drill(p, result, flag);
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), getScene());
    return result;
}

// Appends to both lists without clearing them. With no operation, scene or tool they stay
// untouched, which looks the same as having nothing to report.
void Interaction::drill3DFindings(Drill3DPath* path, QStringList& refusals, QStringList& notes)
{
    Scene* scene = getScene();
    if (!path || !scene || path->getTools().isEmpty())
        return;
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        GetPathSlectedMeshes(path->getSelectedMeshesUuid(), MeshType::StepModel);
    const Tool* tool = path->getTools().first();
    DrillHoleFit::DrillTool drill;
    drill.diameter = tool->getDiameter();
    drill.fluteLength = tool->getFluteLength();
    drill.stickoutLength = tool->getStickoutLength();
    // The half angle is passed on for tools of the Drill type alone; another type is measured with
    // 0, whatever angle it has stored.
    drill.halfAngle =
        tool->getToolType() == static_cast<int32_t>(ToolType::Drill) ? tool->getHalfAngle() : 0.0;
    // Infinity stands for an unknown stock bottom: no finite depth can lie beyond it.
    double bottom = std::numeric_limits<double>::infinity();
    double stock = 0.0;
    if (stockBottomDepth(stock))
        bottom = stock;
    const DrillHoleFit::Findings found =
        DrillHoleFit::drillFindings(drill, DrillHoleFit::measureDrillHoles(*scene, meshes), bottom);
    for (const std::string& text : found.refusals)
        refusals << QString::fromStdString(text);
    for (const std::string& text : found.notes)
        notes << QString::fromStdString(text);
}

// Tells whether the mesh's bounding box lies within that of the scene's "grid" mesh, compared in
// the current work system. False also means that the scene, the mesh, the system or the grid is
// absent.
bool Interaction::IsBlankInside(Mesh* mesh)
{
    Scene* scene = getScene();
    if (!scene || !mesh)
        return false;
    AxisNodeMesh* coordinate = scene->getCoordinateById(scene->currentCoordinateId);
    Mesh* grid = scene->getMeshByName("grid");
    if (!coordinate || !grid)
        return false;
    const glm::mat4 toWork = glm::inverse(coordinate->worldMatrix);
    const glm::AABB blank = grid->getWorldBounds();
    const glm::AABB box = mesh->getWorldBounds();
    const glm::vec3 blankMin = transformPoint(toWork, blank.min);
    const glm::vec3 blankMax = transformPoint(toWork, blank.max);
    const glm::vec3 boxMin = transformPoint(toWork, box.min);
    const glm::vec3 boxMax = transformPoint(toWork, box.max);
    // Touching counts as inside: on an axis where the blank runs from 0 to 100, a box from 0 to
    // 100 passes and one reaching 100.5 fails. Written as a negated test, so a NaN coordinate also
    // gives false.
    for (int axis = 0; axis < 3; ++axis)
        if (!(blankMin[axis] <= boxMin[axis] && boxMax[axis] <= blankMax[axis]))
            return false;
    return true;
}

// Takes the mean of the points as the centre and their mean distance from it as the radius, then
// counts the points that lie within 0.001 of that radius.
bool Interaction::isCircle2DMesh(std::vector<glm::vec3> points)
{
    if (points.empty())
        return false;
    const double n = static_cast<double>(points.size());
    // Summed in double, because float rounding over many points could shift the centre by more
    // than the 0.001 tolerance.
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (const glm::vec3& p : points) {
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    // The mean is the circle's centre only if the points are spread evenly around it; points
    // crowded on one side pull it towards them.
    const glm::vec3 mean(static_cast<float>(sx / n), static_cast<float>(sy / n),
                         static_cast<float>(sz / n));
    std::vector<double> distances;
    distances.reserve(points.size());
    double sum = 0.0;
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - mean;
        const double distance = static_cast<double>(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        distances.push_back(distance);
        sum += distance;
    }
    const double radius = sum / n;
    std::size_t onCircle = 0;
    for (double d : distances)
        if (std::fabs(d - radius) < 0.001)
            ++onCircle;
    // The share must be above 95 percent, not equal to it: of 40 points at least 39 have to fit,
    // since 38 is not greater than 38.
    return static_cast<double>(onCircle) > 0.95 * n;
}

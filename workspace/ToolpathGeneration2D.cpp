// The 2D contour, pocket and drill generation operations: one record per
// cutter from the operation, run by the workspace's path generator.

#include "workspace/ToolpathGeneration.h"

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "toolpath/engine/DrillOutlineFit.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneVisibility.h"

#include <vector>

namespace {

using namespace RecordConversions;

// Copies the tabs, so the engine's record does not follow later changes to the operation's list.
std::vector<support> supportVector(const QList<support>& list)
{
    return std::vector<support>(list.begin(), list.end());
}

// Fills one cutter's record with what all cutters of the pocket share. The ramp is left to the
// caller because it can fail, and spiral because only the first cutter's record gets it.
ContourParam pocketRecord(Pocket2DPath* path, Tool* tool)
{
    ContourParam p = GenerationRun::operationRecord(path, tool, path->getEnableStartPosition());
    p.workDirection = copiedIn(path->getPathDirection(), 0, 1, p.workDirection);
    p.offsetDirection = clearingDirection(path->getDirection(), p.offsetDirection);
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.contourType = pocketMachiningType(path->getPocketStrategy(), p.contourType);
    p.parallelAngle = static_cast<float>(path->getParallelAngle());
    p.positionOffset = static_cast<float>(path->getPositionOffset());
    return p;
}

} // namespace

// Runs with the first cutter only; further cutters of the operation are not read. A missing
// operation, engine or cutter returns 0 with nothing generated, so 0 alone does not prove that a
// toolpath was made.
int ToolpathGeneration::contour2D(Contour2DPath* path)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;

    ContourParam p =
        GenerationRun::operationRecord(path, tools.first(), path->getEnableStartPosition());
    p.workDirection = copiedIn(path->getWorkDirection(), 0, 1, p.workDirection);
    // A contour has a fixed value here, where a pocket derives its own from the operation's
    // direction.
    p.offsetDirection = kOffsetOrderKept;
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.contourType = contourMachiningType(path->getContourPosition(), p.contourType);
    p.positionOffset = static_cast<float>(path->getPositionOffset());
    p.useHelix = path->contourSettings.useHelix;
    p.helixStartOffset = path->contourSettings.helixStartOffset;
    p.useHelixRetract = path->contourSettings.useHelixRetract;
    p.retractLayerDepth = path->contourSettings.retractLayerDepth;
    const Tab tab = path->getTab();
    const int32_t tabs = tab.getSupportTabs();
    // Tab settings 1 and 2 both switch tabs on, and any other value switches them off. The flag is
    // a float in the record, so it is 1.0 or 0.0.
    p.tabsOn = (tabs == 1 || tabs == 2) ? 1.0f : 0.0f;
    p.tabWidth = static_cast<float>(tab.getTabsWidth());
    p.tabHeight = static_cast<float>(tab.getTabsHeight());
    // A ramp that cannot be filled ends the run before the tabs or the generator are touched, so
    // the stored preview stays as it was.
    if (!fillContourParamRamp(p, path->getRamping()))
        return -3;

    // Must come before the support list is read: the record takes a copy, and tabs added after
    // that would not reach the generator.
    holdingTabs.ensureDefaults(path);
    p.supports = supportVector(path->getSupportList());

    PathGenerator& generator = *engine;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    // The operation's map of preview ids goes in before the run, and the generator's map is read
    // back after it for storing. Keep that order around generateToScene.
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(p, result, true, false);
    // Stored whatever result holds, unlike in pocket2D; the code itself goes back to the caller.
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), mainScene());

    // The list is read afresh from the operation, and its markers are hidden even when result is
    // not 0.
    const QList<support> supports = path->getSupportList();
    if (!supports.isEmpty())
        visibility.showTabMarkers(supports, false);
    return result;
}

// One run covers all the cutters: the first one's record is the argument of generateToScene, the
// others go in as a list beforehand. Three cutters give one main record and two further ones, in
// the operation's order.
int ToolpathGeneration::pocket2D(Pocket2DPath* path)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;

    ContourParam first = pocketRecord(path, tools.first());
    first.spiral = path->spiral;
    if (!fillContourParamRamp(first, path->getRamping()))
        return -3;
    // All records are built before the generator is touched, so a ramp failing on the last cutter
    // returns -3 with nothing half set.
    std::vector<ContourParam> further;
    for (int i = 1; i < tools.size(); ++i) {
        ContourParam p = pocketRecord(path, tools[i]);
        if (!fillContourParamRamp(p, path->getRamping()))
            return -3;
        further.push_back(std::move(p));
    }

    PathGenerator& generator = *engine;
    // Called with one cutter too, then with an empty list. The vector is moved from and must not
    // be used afterwards.
    generator.setContourParamList(std::move(further));
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(first, result, true, false);
    // Only a result of 0 reaches the operation; with any other code the meshes this run returned
    // are taken out of the scene again.
    if (result == 0)
        GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                    generator.getProcessingTime(), mainScene());
    else
        GenerationRun::removePreviewMeshes(mainScene(), returned);
    return result;
}

// Measures against the first cutter, the same one drill2D runs with. Without an operation, scene
// or cutter the note is empty.
QString ToolpathGeneration::drill2DNote(Drill2DPath* path)
{
    Scene* scene = mainScene();
    if (!path || !scene || path->getTools().isEmpty())
        return {};
    const std::vector<Mesh*> holes = selection.resolveOnce(path->getSelectedMeshesUuid());
    return QString::fromStdString(DrillOutlineFit::widerHolesNote(
        path->getTools().first()->getDiameter(), DrillOutlineFit::meshHoles(*scene, holes)));
}

int ToolpathGeneration::drill2D(Drill2DPath* path)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;

    ContourParam p =
        GenerationRun::operationRecord(path, tools.first(), path->getEnableStartPosition());
    p.contourType = kDrilling;
    p.isDrill = true;
    p.retractPosition = copiedIn(path->getRetractPosition(), 0, 2, p.retractPosition);
    p.retractZ = static_cast<float>(path->getRetractZ());
    p.retractDistance = static_cast<float>(path->getRetractDistance());

    // Resolved once and used twice, so the fit check and the generator work on the same meshes.
    const std::vector<Mesh*> holes = selection.resolveOnce(path->getSelectedMeshesUuid());
    // Refused before anything is made: the last toolpath stays as it was.
    if (Scene* scene = mainScene())
        DrillOutlineFit::requireDrillFits(tools.first()->getDiameter(),
                                          DrillOutlineFit::meshHoles(*scene, holes));

    PathGenerator& generator = *engine;
    generator.setSelectedMeshes(holes);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    // Filled by the call but not read afterwards; success is judged from the returned meshes
    // instead.
    int result = 0;
    const auto returned = generator.generateToScene(p, result, false, false);
    // The older single pipeline's codes are not meaningful to the page;
    // whether a move was written is: drill symbols alone are no drilling.
    if (!GenerationRun::drawsAMove(mainScene(), returned)) {
        // The leftover meshes go before returning, and storePreview is skipped, so the operation
        // is not given a preview without moves.
        GenerationRun::removePreviewMeshes(mainScene(), returned);
        return PathGenerator::kNoGeometryOfKind;
    }
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), mainScene());
    return 0;
}

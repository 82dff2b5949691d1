// The 3D relief and 3D pocket generation operations: one record per cutter,
// each with its own allowances and finishing flag, run by the workspace's
// relief and pocket generators.

#include "workspace/ToolpathGeneration.h"

#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/StepFaceLoan.h"

#include <optional>
#include <vector>

namespace {

using namespace RecordConversions;

// The fields every relief and pocket record takes from its cutter and the
// operation's safe position.
ContourParam heightMapRecord(Paths* path, Tool* tool)
{
    ContourParam p = GetContourParam(tool);
    p.fluteLength = static_cast<float>(tool->getFluteLength());
    const SafePosition safe = path->getSafePosition();
    p.startX = static_cast<float>(safe.getStartX());
    p.startY = static_cast<float>(safe.getStartY());
    p.startZ = static_cast<float>(safe.getStartZ());
    p.safeZ = static_cast<float>(safe.getSafeZ());
    p.maxFeedRate = GenerationRun::machineMaxFeedRate();
    return p;
}

// False when the ramp cannot be met.
bool reliefRecord(Relief3DPath* path, Tool* tool, int index, ContourParam& p)
{
    p = heightMapRecord(path, tool);
    const Depth* depth = path->getDepth();
    p.startDepth = static_cast<float>(depth->getStartDepth());
    p.endDepth = static_cast<float>(depth->getEndDepth());
    p.enableLastLayer = depth->getEnableLastLayer();
    p.finishStepDown = static_cast<float>(depth->getFinishStepDown());
    p.enableStartPosition = path->getEnabelStartPosition();
    p.parallelAngle = static_cast<float>(path->getParallelAngle());
    p.axialAllowance = static_cast<float>(entryAt(path->getMachiningAllowance(), index, 0.0));
    p.finishing = entryAt(path->getListFinishing(), index, false);
    p.reliefDirection = path->getnDirection();
    p.relief_bound_offset = path->getBoundOffset();
    p.boundType = copiedIn(path->getBoundType(), 0, 2, p.boundType);
    p.contourType = pocketMachiningType(path->getPocketStrategy(), p.contourType);
    p.offsetDirection = clearingDirection(path->getDirection(), p.offsetDirection);
    p.workDirection = copiedIn(path->getPathDirection(), 0, 1, p.workDirection);
    p.nToolContainment = copiedIn(path->getToolContainment(), 0, 2, p.nToolContainment);
    if (index == 0) {
        p.sideAllowance = static_cast<float>(entryAt(path->getLstSideAllowance(), 0, 0.0));
        p.restMachining = path->IsEnableRestMachining();
        p.prePaths = path->getLstPrePaths();
    }
    return fillContourParamRamp(p, path->getRamping());
}

bool pocket3DRecord(Pocket3DPath* path, Tool* tool, int index, ContourParam& p)
{
    p = heightMapRecord(path, tool);
    // The pocket finds its own bottom: the end depth and last layer stay
    // at their defaults.
    p.startDepth = static_cast<float>(path->getDepth()->getStartDepth());
    p.enableStartPosition = path->getStartPositionEnable();
    p.parallelAngle = static_cast<float>(path->getParallelAngle());
    p.positionOffset = static_cast<float>(path->getPositionOffset());
    p.radialAllowance = entryAt(path->getRadialAllowanceList(), index, 0.0f);
    p.axialAllowance = entryAt(path->getAxialAllowanceList(), index, 0.0f);
    p.finishing = entryAt(path->getFinshingList(), index, false);
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.contourType = pocketMachiningType(path->getPocketStrategy(), p.contourType);
    p.offsetDirection = clearingDirection(path->getDirection(), p.offsetDirection);
    p.workDirection = copiedIn(path->getPathDirection(), 0, 1, p.workDirection);
    p.nToolContainment = copiedIn(path->getToolContainment(), 0, 2, p.nToolContainment);
    return index == 0 ? fillContourParamRamp(p, path->getRamping())
                      : fillContourParamRampFromStart(p, path->getRamping());
}

} // namespace

int ToolpathGeneration::relief3D(Relief3DPath* path)
{
    ReliefGenerator* engine = engines.relief();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    ContourParam first;
    if (!reliefRecord(path, tools.first(), 0, first))
        return -3;
    std::vector<ContourParam> further;
    for (int i = 1; i < tools.size(); ++i) {
        ContourParam p;
        if (!reliefRecord(path, tools[i], i, p))
            return -3;
        further.push_back(std::move(p));
    }

    ReliefGenerator& generator = *engine;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setMapGcodeMeshesUuid(path->getMapGcodeMeshesUuid());
    generator.setContourParamList(std::move(further));
    int result = 0;
    const auto returned = generator.generateToScene(first, result, false);
    GenerationRun::storePreview(path, returned, returned, generator.getProcessingTime(),
                                mainScene());
    if (result != 0 || !returned.empty())
        return result;
    // A run that carved nothing is no success: the card would show a
    // toolpath that is not there, and no earlier preview stays behind as if
    // it were this run's. Its reason: an outline from above too small for
    // any pass (a part drawn in inches and read as millimetres)...
    path->setMapGcodeMeshesUuid({});
    if (!generator.foundPassesToCut())
        return kReliefCarvedNothing;
    // ... or passes that find the model nowhere under the stock's top by
    // more than their allowance: a roughing stage has nothing to remove (a
    // part flush with the top leaves only a skin for the finishing), a
    // finishing one no model to carve.
    const QList<bool> finishing = path->getListFinishing();
    for (int i = 0; i < tools.size(); ++i)
        if (entryAt(finishing, i, false))
            return kReliefNothingUnderStockTop;
    // ... unless the model does lie deeper somewhere, seen from above: then
    // only where the cutter cannot reach down (a ledge or a gap between
    // higher parts narrower than the cutter), which is what to change.
    constexpr float kDeeper = 0.05f;
    const std::optional<float> lowest = generator.lowestModelTop();
    if (lowest && *lowest < -first.startDepth - first.axialAllowance - kDeeper)
        return kReliefTooWideToReach;
    return kReliefNothingToRough;
}

int ToolpathGeneration::pocket3D(Pocket3DPath* path)
{
    Pocket3DGenerator* engine = engines.pocket3D();
    if (!path || !engine)
        return 0;
    // The pocket reads the faces to clear from the models themselves.
    StepFaceSelectionLoan loan(path);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    ContourParam first;
    if (!pocket3DRecord(path, tools.first(), 0, first))
        return -3;
    std::vector<ContourParam> further;
    for (int i = 1; i < tools.size(); ++i) {
        ContourParam p;
        if (!pocket3DRecord(path, tools[i], i, p))
            return -3;
        further.push_back(std::move(p));
    }

    Pocket3DGenerator& generator = *engine;
    generator.setStockBox(stockFit.stockBox());
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setMapGcodeMeshesUuid(path->getMapGcodeMeshesUuid());
    generator.setContourParamList(std::move(further));
    int result = 0;
    const auto returned = generator.generateToScene(first, result, false);
    GenerationRun::storePreview(path, returned, generator.getMapGcodeMeshesUuid(),
                                generator.getProcessingTime(), mainScene());
    return result;
}

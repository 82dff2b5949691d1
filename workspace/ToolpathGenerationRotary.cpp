// The rotary relief generation operations: one record per cutter for the
// workspace's rotary generator, with the older or the newer path planning.

#include "workspace/ToolpathGeneration.h"

#include "model/RotationReliefPath.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/StepFaceLoan.h"

#include <vector>

namespace {

// False when the record's ramp cannot be met.
bool rotaryRecord(RotationReliefPath* path, Tool* tool, int index, bool sideAllowance,
                  ContourParam& p)
{
    // The start position belongs to the first cutter's run.
    p = GenerationRun::operationRecord(path, tool, index == 0 && path->getEnabelStartPosition());
    // These fields are laid over what operationRecord has filled in, so they have to follow it.
    p.fluteLength = static_cast<float>(tool->getFluteLength());
    p.haveTailTop = path->getHaveTailTop();
    p.boundType = RecordConversions::copiedIn(path->getBoundType(), 0, 2, p.boundType);
    // The allowance and the finishing flag are looked up at the cutter's own index, so both lists
    // must keep the order of the tools.
    p.axialAllowance =
        static_cast<float>(RecordConversions::entryAt(path->getMachiningAllowance(), index, 0.0));
    p.finishing = RecordConversions::entryAt(path->getListFinishing(), index, false);
    p.reliefDirection = path->getDirection();
    p.relief_bound_offset = path->getBoundOffset();
    // The stock shape and the side allowance go into the first record only; the records of further
    // cutters keep what operationRecord gave them.
    if (index == 0) {
        p.isSquareStockShape = path->getIsSquareStockShape();
        if (sideAllowance)
            p.sideAllowance =
                static_cast<float>(RecordConversions::entryAt(path->getLstSideAllowance(), 0, 0.0));
    }
    return fillContourParamRamp(p, path->getRamping());
}

// Serves both rotary operations. The newer planning differs in two points: it calls another
// generator method, and the path's side allowance is not read for it.
int runRotary(const SceneSelection& selection, Rotation4dGenerator* engine,
              const Reach<Scene>& mainScene, RotationReliefPath* path, bool newer)
{
    if (!path || !engine)
        return 0;
    StepFaceSelectionLoan loan(path);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    ContourParam first;
    if (!rotaryRecord(path, tools.first(), 0, !newer, first))
        return -3;
    std::vector<ContourParam> further;
    // The first cutter's record is passed to the run itself, so this list starts at the second.
    // One ramp that cannot be met ends the whole operation before the generator is given anything.
    for (int i = 1; i < tools.size(); ++i) {
        ContourParam p;
        if (!rotaryRecord(path, tools[i], i, false, p))
            return -3;
        further.push_back(std::move(p));
    }
    Rotation4dGenerator& generator = *engine;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setMapGcodeMeshesUuid(path->getMapGcodeMeshesUuid());
    // Set for a single cutter too: the empty list then takes the place of any records from an
    // earlier run.
    generator.setContourParamList(std::move(further));
    int result = 0;
    const auto returned = newer ? generator.generateToSceneForNew4d(first, result, false)
                                : generator.generateToScene(first, result, false);
    // Without a returned preview the path keeps its earlier uuids and time, and the scene's moves
    // are left as they are.
    if (!returned.empty()) {
        path->setMapGcodeMeshesUuid(returned);
        path->setEstimatedProcessingTime(generator.getProcessingTime());
        GenerationRun::showOnlyCuttingMoves(mainScene(), returned);
    }
    return result;
}

} // namespace

int ToolpathGeneration::rotaryRelief(RotationReliefPath* path)
{
    return runRotary(selection, engines.rotary(), mainScene, path, false);
}

int ToolpathGeneration::rotaryRelief4d(RotationReliefPath* path)
{
    return runRotary(selection, engines.rotary(), mainScene, path, true);
}

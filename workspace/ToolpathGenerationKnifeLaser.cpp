// The tangential knife and laser generation operations.

#include "workspace/ToolpathGeneration.h"

#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/TangentialCutPath.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "workspace/GenerationRun.h"
#include "workspace/SceneExport.h"
#include "workspace/SceneSelection.h"

namespace {

// The laser generator times nothing: the operation's time comes from the
// moves of its program.
template <typename Param>
int runLaser(const SceneSelection& selection, const SceneExport& exporter,
             LaserPathGenerator& generator, const Reach<Scene>& mainScene, Paths* path,
             Param& param, LaserPathGenerator::PreviewMap (LaserPathGenerator::*run)(Param&, int&))
{
    // The selection and the path's earlier preview uuids must be in the generator before the run
    // below, which is given only the parameters and the result code.
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int code = 0;
    // The caller chooses the generator's method through a member pointer, so vector and image runs
    // share the steps before and after it.
    const auto returned = (generator.*run)(param, code);
    // A run that returns no preview leaves the path's earlier uuids and time in place; its code is
    // still returned.
    if (!returned.empty()) {
        path->setMapGcodeMeshesUuid(generator.getGcodeMeshesUuidMap());
        GenerationRun::showOnlyCuttingMoves(mainScene(), returned);
        // The time is stored last, once the path carries the uuids of the new preview.
        exporter.storeProgramTime(path);
    }
    return code;
}

} // namespace

// Answers 0 without a path, a generator or a cutter, and otherwise the generator's code. The first
// cutter alone makes the record.
int ToolpathGeneration::tangentialCut(TangentialCutPath* path)
{
    BladeGenerator* engine = engines.blade();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    ContourParam p =
        GenerationRun::operationRecord(path, tools.first(), path->getEnableStartPosition());

    BladeGenerator& generator = *engine;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    // The path's earlier uuids go in here, and the generator's map replaces them below only when
    // the run has returned a preview.
    generator.setMapGcodeMeshesUuid(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(p, result, true);
    // The knife's preview keeps its rapid moves visible.
    if (!returned.empty()) {
        path->setMapGcodeMeshesUuid(generator.getMapGcodeMeshesUuid());
        path->setEstimatedProcessingTime(generator.getProcessingTime());
    }
    return result;
}

// A laser run reads no cutter and no depths: the path's settings are copied straight into the
// parameters, with no range check at this point.
int ToolpathGeneration::laserVector(LaserVectorPath* path)
{
    LaserPathGenerator* engine = engines.laser();
    if (!path || !engine)
        return 0;
    LaserVectorParam param;
    param.speed = path->getSpeed();
    param.laserPower = path->getLaserPower();
    param.laserMode = path->getLaserMode();
    param.indentDistance = path->getIndentDistance();
    param.bidirectional = path->getBidirectional();
    param.lineInterval = path->getLineInterval();
    param.linesPerInch = path->getLinesPerInch();
    param.scanAngle = path->getScanAngle();
    param.zOffset = path->getZOffset();
    param.passesNum = path->getPassesNum();
    // The feed limit is the one setting that comes from the machine and not from the path.
    param.maxFeedrate = GenerationRun::machineMaxFeedRate();
    // Naming the parameter type fixes the type of the method pointer as well, so a generator
    // method taking the other kind of parameters would not compile here.
    return runLaser<LaserVectorParam>(selection, exporter, *engine, mainScene, path, param,
                                      &LaserPathGenerator::generateToScene);
}

// Follows the same course as laserVector with the image settings, such as the resolution and the
// branches, and with the generator's second method.
int ToolpathGeneration::laserImage(LaserImagePath* path)
{
    LaserPathGenerator* engine = engines.laser();
    if (!path || !engine)
        return 0;
    LaserImageParam param;
    param.speed = path->getSpeed();
    param.laserPower = path->getLaserpower();
    param.forward = path->getForward();
    param.branches = path->getBranches();
    param.bidirectional = path->getBidirectional();
    param.lineInterval = path->getLineIntertial();
    param.imageDPI = path->getImageDPI();
    param.scanAngle = path->getScanAngle();
    param.zOffset = path->getZOffset();
    param.passesNum = path->getPassesNum();
    param.maxFeedrate = GenerationRun::machineMaxFeedRate();
    return runLaser<LaserImageParam>(selection, exporter, *engine, mainScene, path, param,
                                     &LaserPathGenerator::generateToScene1);
}
